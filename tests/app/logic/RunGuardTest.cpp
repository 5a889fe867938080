// The window during a run: input that arrives while the run waits, the stop
// question, an exception that ends a run, and the progress of a long table.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "LogicFixture.h"
#include "RunCommand.h"
#include "tests/common/PollGaps.h"
#include "platform/Exception.h"
#include "platform/TestPoints.h"
#include "tests/common/DemoAgenda.h"
#include "tests/common/LogLines.h"
#include "tests/common/LongTables.h"

namespace fs = std::filesystem;

namespace {

using LogicRunGuardTest = LogicFixture;

std::string StopQuestion() {
    return Cp("Přerušit převod? Rozpracovaná tabulka se vrátí do stavu před převodem.");
}

// The window's input during a run: the user asks to stop once, the first time the
// status line shows `line`.
std::function<void()> CancelOnceAt(TestWindow& window, std::string line) {
    return [&window, line = std::move(line), asked = false]() mutable {
        if (asked || window.statusLine != line) return;
        asked = true;
        window.CancelPressed();
    };
}

TEST_F(LogicRunGuardTest, OptionsTakeNoInputDuringARunAndASecondPressIsDropped) {
    auto& window = Window();
    window.way = 0;
    window.UntickAll();
    bool sawRun = false;
    bool optionsEnabled = true;
    int doubleClickQueries = -1;
    onWait = Once([&] {
        sawRun = window.RunUnderWay();
        optionsEnabled = window.optionsEnabled;
        window.BtnAkceClick();
        window.SourceFolderDoubleClicked();
        doubleClickQueries = static_cast<int>(queries.size());
    });
    window.BtnAkceClick();
    EXPECT_TRUE(sawRun);
    EXPECT_FALSE(optionsEnabled);
    EXPECT_EQ(doubleClickQueries, 0);
    EXPECT_FALSE(window.RunUnderWay());
    EXPECT_TRUE(window.optionsEnabled);
    EXPECT_EQ(LogLines().size(), 4u);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(LogicRunGuardTest, ClosingDuringARunAsksWhetherToStop) {
    struct CloseCase {
        const char* name;
        void (*close)(TestWindow&);
    };
    const CloseCase cases[] = {
        {"Konec or Esc", [](TestWindow& w) { w.CancelPressed(); }},
        {"title bar", [](TestWindow& w) { w.CloseWindow(); }},
    };
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    for (const bool stop : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stop ? ", stop" : ", go on"));
            questions.clear();
            confirmReply = stop;
            auto window = NewWindow();
            window->way = 0;
            window->UntickAll();
            window->ticks[convert::TableId::Uzivatele] = true;
            onWait = Once([&] {
                c.close(*window);
                // A stop once agreed is not asked again.
                c.close(*window);
            });
            window->BtnAkceClick();
            onWait = nullptr;
            EXPECT_EQ(questions, std::vector<std::string>(stop ? 1 : 2, StopQuestion()));
            // The window stays open either way, ready for another run.
            EXPECT_FALSE(window->closed);
            EXPECT_FALSE(window->RunUnderWay());
            EXPECT_TRUE(window->optionsEnabled);
            // Asked during the first line: a stop comes before the table is touched
            // (and the run, which reached no table, names no protocol).
            const auto lines = LogLines();
            ASSERT_EQ(lines.size(), stop ? 4u : 9u);
            EXPECT_EQ(lines.back().rfind(Cp(stop ? "Import přerušen " : "Import ukončen "), 0), 0u);
            EXPECT_EQ(window->look, stop ? StatusLook::Stopped : StatusLook::Resting);
            EXPECT_EQ(window->ticks.at(convert::TableId::Uzivatele), stop);
            EXPECT_EQ(fs::exists(program.Host("DATA/UZIVATEL.DBF")), !stop);
            fs::remove(program.Host("DATA/UZIVATEL.DBF"));
        }
    }
}

// The run may end while the question is open (asked after its last check): the
// question then goes, as answered no, and asks nothing more of the user.
TEST_F(LogicRunGuardTest, QuestionStillOpenWhenTheRunEndsIsClosed) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    auto& window = Window();
    window.way = 0;
    window.UntickAll();
    window.ticks[convert::TableId::Uzivatele] = true;
    confirmReply = true;
    bool endedWhileAsked = false;
    int closedAtEnd = -1;
    whileAsked = [&] {
        // The window's events go on while the box is open, the run's end among them.
        while (window.RunUnderWay()) window.HandleCalls();
        endedWhileAsked = true;
        closedAtEnd = questionsClosed;
    };
    window.onInput = CancelOnceAt(window, Cp("=================="));
    window.BtnAkceClick();
    window.onInput = nullptr;
    whileAsked = nullptr;
    EXPECT_EQ(questions, std::vector<std::string>{StopQuestion()});
    EXPECT_TRUE(endedWhileAsked);
    EXPECT_EQ(closedAtEnd, 1);
    EXPECT_FALSE(window.closed);
    EXPECT_EQ(LogLines().back().rfind(Cp("Import ukončen "), 0), 0u);
    EXPECT_TRUE(fs::exists(program.Host("DATA/UZIVATEL.DBF")));
}

// While the question is open the run waits at its next check, however long the
// user takes: "Ano" then stops the table the user saw under way, which goes back.
TEST_F(LogicRunGuardTest, RunWaitsAtItsNextCheckWhileTheQuestionIsOpen) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    auto& window = Window();
    window.way = 0;
    window.UntickAll();
    window.ticks[convert::TableId::Uzivatele] = true;
    confirmReply = true;
    bool endedWhileAsked = false;
    whileAsked = [&] {
        // The window's events go on meanwhile, long enough for the run to end were it going on.
        for (int i = 0; i < 200 && window.RunUnderWay(); ++i) {
            window.HandleCalls();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        endedWhileAsked = !window.RunUnderWay();
    };
    window.onInput = CancelOnceAt(window, Cp("Probíhá import uživatelů ..."));
    window.BtnAkceClick();
    window.onInput = nullptr;
    whileAsked = nullptr;
    EXPECT_EQ(questions, std::vector<std::string>{StopQuestion()});
    EXPECT_FALSE(endedWhileAsked);
    EXPECT_EQ(LogLines().back().rfind(Cp("Import přerušen "), 0), 0u) << LogLines().back();
    EXPECT_FALSE(fs::exists(program.Host("DATA/UZIVATEL.DBF")));
}

TEST_F(LogicRunGuardTest, ClosingOutsideARunClosesAtOnce) {
    auto& window = Window();
    window.CancelPressed();
    EXPECT_TRUE(window.closed);
    EXPECT_TRUE(questions.empty());
}

TEST_F(LogicRunGuardTest, ExceptionEndsTheRunAndLeavesTheWindowOpen) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    auto& window = Window();
    window.way = 0;
    // Thrown on the run's thread by the first change the address book's
    // conversion makes on disk (its backup copy).
    platform::testpoints::SetHook([thrown = false](platform::testpoints::Point, const std::string& path) mutable {
        if (thrown || path.find("ADRESY") == std::string::npos) return;
        thrown = true;
        throw platform::Exception(Cp("Tato transakce vyžaduje výhradní přístup!"));
    });
    window.BtnAkceClick();
    platform::testpoints::ClearHook();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], Cp("Tato transakce vyžaduje výhradní přístup!"));
    EXPECT_FALSE(window.closed);
    EXPECT_FALSE(window.RunUnderWay());
    EXPECT_TRUE(window.optionsEnabled);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);  // header, rule, the under-way line
    EXPECT_EQ(lines[2], Cp("Probíhá import adres ..."));
    EXPECT_TRUE(window.ticks.at(convert::TableId::Adresy));  // its converter did not finish
    EXPECT_TRUE(window.ticks.at(convert::TableId::Uhrady));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(window.look, StatusLook::Resting);

    // Ready for another run.
    window.BtnAkceClick();
    EXPECT_EQ(LogLines().back().rfind(Cp("Import ukončen "), 0), 0u);
    EXPECT_EQ(started.size(), 1u);
}

class LogicLongTableTest : public LogicFixture, public ::testing::WithParamInterface<LongTable> {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        ASSERT_TRUE(MakeDemoAgenda(program.Host()));
        const CommandResult made = MakeLongTable(program.Host("DATA").string(), GetParam());
        ASSERT_EQ(made.exitCode, 0) << made.output;
        auto& window = Window();
        window.UntickAll();
        window.ticks[GetParam().table] = true;
        window.way = 0;
    }

    SlowWrites slowWrites_;
};

INSTANTIATE_TEST_SUITE_P(Tables, LogicLongTableTest, ::testing::ValuesIn(LongTables()), LongTableName);

TEST_P(LogicLongTableTest, InputIsHandledAndProgressShownDuringEveryStep) {
    auto& window = Window();
    PollGaps gaps;
    std::vector<std::int32_t> shown;
    bool optionsEnabled = false;
    onWait = [&] {
        // Every handling from the press to the run's end: the backup, the records,
        // the index rebuild, the read-back and the pauses after each line.
        gaps.Handled();
        if (window.progressShown && (shown.empty() || shown.back() != window.progressDone))
            shown.push_back(window.progressDone);
        if (window.RunUnderWay()) optionsEnabled = optionsEnabled || window.optionsEnabled;
    };
    window.BtnAkceClick();
    onWait = nullptr;

    EXPECT_LE(gaps.Longest().count(), 100);
    EXPECT_LE(gaps.LongestWait().count(), 500);
    // Progress moved on several times within the table.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(window.progressTotal, GetParam().records);
    EXPECT_FALSE(optionsEnabled);
    // Afterwards the bar is gone and the options take input again.
    EXPECT_FALSE(window.progressShown);
    EXPECT_TRUE(window.optionsEnabled);
    EXPECT_EQ(LogLines().back().rfind(Cp("Import ukončen "), 0), 0u);
}

TEST_P(LogicLongTableTest, StopThroughTheQuestionPutsTheTableBack) {
    if (GetParam().table != convert::TableId::Pohyby) GTEST_SKIP() << "one table is enough";
    auto& window = Window();
    confirmReply = true;
    bool asked = false;
    onWait = [&] {
        if (asked || !window.progressShown) return;
        if (window.progressDone < GetParam().records / 3) return;
        asked = true;
        window.CancelPressed();
    };
    window.BtnAkceClick();
    onWait = nullptr;

    ASSERT_TRUE(asked);
    EXPECT_EQ(questions, std::vector<std::string>{StopQuestion()});
    // The table did not exist before the run, and does not now.
    EXPECT_FALSE(fs::exists(program.Host("DATA/POHYBY.DBF")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(Cp("Převod byl přerušen.\nTabulka POHYBY je ve stavu před převodem"), 0), 0u);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 7u);
    // Then where the table the run had made went.
    EXPECT_EQ(lines[3].rfind(Cp(" - tabulka POHYBY byla vrácena do stavu před převodem: převod přerušil uživatel; "), 0),
              0u);
    EXPECT_TRUE(IsProtocolLine(lines[4])) << lines[4];
    EXPECT_EQ(lines[6].rfind(Cp("Import přerušen "), 0), 0u);
    // The status line shows that last line, in red; the window stays open.
    EXPECT_EQ(window.statusLine, lines[6]);
    EXPECT_EQ(window.look, StatusLook::Stopped);
    EXPECT_FALSE(window.closed);
    EXPECT_TRUE(window.ticks.at(convert::TableId::Pohyby));
}

} // namespace
