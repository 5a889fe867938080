// The window during a long table: it handles its input at least every 100 ms
// through every step of the run, shows how far the table is, takes no new
// choices, and a stop put to it through its question puts the table back.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>
#include <filesystem>

#include "RunCommand.h"
#include "tests/common/PollGaps.h"
#include "WindowFixture.h"
#include "tests/common/LogLines.h"
#include "app/RadioGroup.h"
#include "platform/Encoding.h"
#include "tests/common/DemoAgenda.h"
#include "tests/common/LongTables.h"

namespace fs = std::filesystem;

namespace {

class RunProgressTest : public WindowFixture, public ::testing::WithParamInterface<LongTable> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(MakeDemoAgenda(HostFile("")));
        const CommandResult made = MakeLongTable(HostFile("DATA"), GetParam());
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }

    TMainKonvDlg& WindowForTheTable() {
        auto& window = Window();
        for (const auto& step : convert::RunOrder()) window.TableBox(step.id)->setChecked(false);
        window.TableBox(GetParam().table)->setChecked(true);
        window.rgAkce->SetItemIndex(0);
        window.show();
        return window;
    }

    SlowWrites slowWrites_;
};

INSTANTIATE_TEST_SUITE_P(Tables, RunProgressTest, ::testing::ValuesIn(LongTables()), LongTableName);

TEST_P(RunProgressTest, WindowHandlesInputAndShowsProgressDuringEveryStep) {
    auto& window = WindowForTheTable();
    PollGaps gaps;
    std::vector<int> shown;
    bool optionsTakeInput = false;
    onWait = [&] {
        // Every handling from the press to the run's end: the backup, the records,
        // the index rebuild, the read-back and the pauses after each line.
        gaps.Handled();
        if (window.StateProgress->isVisible() && (shown.empty() || shown.back() != window.StateProgress->value()))
            shown.push_back(window.StateProgress->value());
        if (window.logic.RunUnderWay())
            optionsTakeInput = optionsTakeInput || window.BtnAkce->isEnabled() || window.GroupBox1->isEnabled() ||
                               window.rgAkce->isEnabled() || window.chbJustData->isEnabled();
    };
    window.BtnAkce->click();
    HandleEventsWhileWorking(window);
    onWait = nullptr;

    EXPECT_LE(gaps.Longest().count(), 100);
    EXPECT_LE(gaps.LongestWait().count(), 500);
    // Progress moved on several times within the table.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(window.StateProgress->maximum(), GetParam().records);
    EXPECT_FALSE(optionsTakeInput);
    // Afterwards the bar is gone and the options take input again.
    EXPECT_FALSE(window.StateProgress->isVisible());
    EXPECT_TRUE(window.BtnAkce->isEnabled());
    EXPECT_TRUE(window.GroupBox1->isEnabled());
    EXPECT_EQ(LogLines().back().rfind(Cp("Import ukončen "), 0), 0u);
}

TEST_P(RunProgressTest, StopThroughTheQuestionPutsTheTableBack) {
    if (GetParam().table != convert::TableId::Pohyby) GTEST_SKIP() << "one table is enough";
    auto& window = WindowForTheTable();
    confirmReply = true;
    bool asked = false;
    onWait = [&] {
        if (asked || !window.StateProgress->isVisible()) return;
        if (window.StateProgress->value() < GetParam().records / 3) return;
        asked = true;
        window.btnCancel->click();
    };
    window.BtnAkce->click();
    HandleEventsWhileWorking(window);
    onWait = nullptr;

    ASSERT_TRUE(asked);
    EXPECT_EQ(questions.size(), 1u);
    // The table did not exist before the run, and does not now.
    EXPECT_FALSE(fs::exists(HostFile("DATA/POHYBY.DBF")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(Cp("Převod byl přerušen.\nTabulka POHYBY je ve stavu před převodem"), 0), 0u);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 7u);
    // Then where the table the run had made went.
    EXPECT_EQ(lines[3].rfind(Cp(" - tabulka POHYBY byla vrácena do stavu před převodem: převod přerušil uživatel; "), 0),
              0u);
    EXPECT_TRUE(IsProtocolLine(lines[4])) << lines[4];
    EXPECT_EQ(lines[6].rfind(Cp("Import přerušen "), 0), 0u);
    // The status panel shows that last line, in red; the window stays open.
    EXPECT_EQ(window.StatePnl->text().toStdString(), platform::Utf8FromCp1250(lines[6]));
    EXPECT_EQ(window.StatePnl->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.HstchB->isChecked());
}

} // namespace
