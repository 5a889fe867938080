// The agenda's history as the window uses it: one question before a run that
// would add records again, and an unfinished run offered to be resumed when its
// agenda is opened.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LogicFixture.h"
#include "RunCommand.h"
#include "convert/History.h"
#include "platform/Path.h"
#include "platform/Ui.h"
#include "tests/common/DemoAgenda.h"

namespace {

using convert::TableId;

class LogicHistoryTest : public LogicFixture {
protected:
    convert::History AgendaHistory() const { return convert::ReadHistory(appDir + "DATA\\"); }

    std::map<std::string, std::string> FilesOfTables(const std::vector<std::string>& tables) const {
        std::map<std::string, std::string> files;
        for (const std::string& table : tables)
            for (const char* extension : {".DBF", ".DBT", ".idx"})
                if (std::filesystem::exists(program.Host("DATA/" + table + extension)))
                    files[table + extension] = program.Read("DATA/" + table + extension);
        return files;
    }

    int CountLines() const {
        int counts = 0;
        for (const std::string& line : LogLines()) counts += line.rfind(Cp(" - provedeno pro "), 0) == 0 ? 1 : 0;
        return counts;
    }

    std::set<TableId> Ticked(const TestWindow& window) const {
        std::set<TableId> ticked;
        for (const auto& [table, tick] : window.ticks)
            if (tick) ticked.insert(table);
        return ticked;
    }

    // The agenda was converted as far as three of its seven tables; the window
    // then shows other choices than that run's.
    void ExpectResumeOffered(TestWindow& window, int way, bool leaveOutDeleted) {
        const convert::History history = AgendaHistory();
        ASSERT_FALSE(history.entries.empty());
        const std::string start = history.entries.back().isRun ? history.entries.back().run.start
                                                               : history.entries.back().table.runStart;
        EXPECT_EQ(Ticked(window), (std::set<TableId>{TableId::DokladyArchiv, TableId::Pohyby, TableId::PohybyArchiv,
                                                     TableId::Uhrady}));
        EXPECT_EQ(window.way, way);
        EXPECT_EQ(window.leaveOutDeleted, leaveOutDeleted);
        EXPECT_EQ(window.statusLine, Cp("Převod z ") + start + Cp(" nebyl dokončen: vybrány zbývající tabulky (4), ") +
                                         Cp(way == 0 ? "přepsat" : "přidat") +
                                         Cp(leaveOutDeleted ? ", vymazané vynechat" : ", vymazané ponechat"));
    }

    // Spustit then converts the four and leaves the three as they are.
    void ExpectTheRestConverted(TestWindow& window) {
        const auto three = FilesOfTables({"ADRESY", "UZIVATEL", "EVIDENCE"});
        window.BtnAkceClick();
        EXPECT_TRUE(Ticked(window).empty());
        EXPECT_EQ(CountLines(), 4);
        EXPECT_EQ(FilesOfTables({"ADRESY", "UZIVATEL", "EVIDENCE"}), three);
    }
};

struct WindowAnswer {
    const char* name;
    platform::Answer answer;
    int users;       // records of UZIVATEL after the run
    bool addresses;  // ADRESY was converted
};

void PrintTo(const WindowAnswer& c, std::ostream* out) { *out << c.name; }

class LogicAnswerTest : public LogicHistoryTest, public ::testing::WithParamInterface<WindowAnswer> {};

// Before the first table: one question naming the table and its earlier append;
// the answer holds for it, and the ticks stay on what was not converted.
TEST_P(LogicAnswerTest, AskedOnceBeforeTheRun) {
    const WindowAnswer& c = GetParam();
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    auto& window = Window();
    window.way = 1;
    window.UntickAll();
    window.ticks[TableId::Uzivatele] = true;
    window.BtnAkceClick();
    const std::string users = program.Read("DATA/UZIVATEL.DBF");
    const convert::HistoryTable earlier = AgendaHistory().entries.back().table;

    window.ticks[TableId::Uzivatele] = window.ticks[TableId::Adresy] = true;
    bool addressesBefore = true;
    platform::Ui().yesNoCancel = [&](const std::string& text) {
        questions.push_back(text);
        addressesBefore = std::filesystem::exists(program.Host("DATA/ADRESY.DBF"));
        return c.answer;
    };
    window.BtnAkceClick();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], Cp("Záznamy ze souboru USERS.DTA už byly do tabulky UZIVATEL přidány ") + earlier.finished +
                                Cp(" (převod zahájený ") + earlier.runStart +
                                Cp(").\n\nPřidat je znovu? Tabulky by je pak obsahovaly dvakrát.\nAno - přidat znovu, "
                                   "Ne - převést jen ostatní tabulky, Storno - převod zrušit."));
    EXPECT_FALSE(addressesBefore);
    const std::string now = program.Read("DATA/UZIVATEL.DBF");
    EXPECT_EQ(static_cast<unsigned char>(now[4]), c.users);
    if (c.users == 8) {
        EXPECT_EQ(now, users);
    }
    EXPECT_EQ(std::filesystem::exists(program.Host("DATA/ADRESY.DBF")), c.addresses);
    EXPECT_EQ(window.ticks.at(TableId::Uzivatele), c.users == 8);
    EXPECT_EQ(window.ticks.at(TableId::Adresy), !c.addresses);
}

INSTANTIATE_TEST_SUITE_P(Answers, LogicAnswerTest,
                         ::testing::Values(WindowAnswer{"Yes", platform::Answer::Yes, 16, true},
                                           WindowAnswer{"No", platform::Answer::No, 8, true},
                                           WindowAnswer{"Cancel", platform::Answer::Cancel, 8, false}),
                         [](const ::testing::TestParamInfo<WindowAnswer>& c) { return std::string(c.param.name); });

TEST_F(LogicHistoryTest, StoppedRunIsOfferedWithItsChoicesWhenItsAgendaIsChosen) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    auto& window = Window();
    window.Shown();
    window.way = 0;
    window.leaveOutDeleted = false;
    confirmReply = true;
    // Asked to stop once the third table is done.
    onWait = [&] {
        if (!window.ticks.at(TableId::Doklady) && questions.empty()) window.logic.MayClose();
    };
    window.BtnAkceClick();
    onWait = nullptr;
    ASSERT_EQ(questions.size(), 1u);

    for (auto& [table, tick] : window.ticks) tick = true;
    window.way = 1;
    window.leaveOutDeleted = true;
    window.chosenAgenda = 0;
    window.AgendaChosen();
    ExpectResumeOffered(window, 0, false);
    ExpectTheRestConverted(window);
}

// An append that failed in its fourth table (a run of its own): the window that
// opens the agenda offers the rest to be appended.
TEST_F(LogicHistoryTest, FailedAppendIsOfferedAsAnAppend) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    std::vector<std::string> args{KONVERZE_RUN_CHILD, program.Host("DATA").string(), program.Host("DEFAULT").string(),
                                  program.Host("child.log").string(), "append", "--fail-writes",
                                  "\\DATA\\EVIDENCE_ARC.DBF", "0"};
    for (const auto& step : convert::RunOrder()) args.push_back(step.shortName);
    ASSERT_EQ(RunCommand(args).exitCode, 1);
    auto& window = Window();
    window.way = 0;
    window.leaveOutDeleted = false;
    window.Shown();
    ExpectResumeOffered(window, 1, true);
}

// A history that cannot be used (here one a newer version wrote) offers nothing
// and asks nothing: the run converts, and its log says so once.
TEST_F(LogicHistoryTest, HistoryThatCannotBeUsedIsSaidOnceAndStopsNothing) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    auto& window = Window();
    window.Shown();
    window.way = 1;
    window.UntickAll();
    window.ticks[TableId::Uzivatele] = true;
    window.BtnAkceClick();
    const std::string users = program.Read("DATA/UZIVATEL.DBF");
    const std::string newer = Cp("Konverze dat - historie převodů\tverze 2\tjinak\r\nnovy\tradek\r\n");
    program.Write("DATA/ZALOHA/PREVODY.txt", newer);

    window.ticks[TableId::Uzivatele] = true;
    window.chosenAgenda = 0;
    window.AgendaChosen();
    EXPECT_EQ(Ticked(window), (std::set<TableId>{TableId::Uzivatele}));
    window.BtnAkceClick();
    EXPECT_TRUE(questions.empty());
    std::vector<std::string> said;
    for (const std::string& line : LogLines())
        if (line.find("PREVODY.txt") != std::string::npos) said.push_back(line);
    EXPECT_EQ(said, std::vector<std::string>{Cp(" - historii převodů ") + appDir + "DATA\\ZALOHA\\PREVODY.txt" +
                                             Cp(" nelze použít: zapsal ji novější program, verze 2; opakované přidání "
                                                "týchž záznamů ani zbývající tabulky přerušeného převodu nelze poznat "
                                                "a převod do ní nic nezapíše (novou historii založí převod po jejím "
                                                "smazání)")});
    EXPECT_EQ(window.statusLine.rfind(Cp("Import ukončen "), 0), 0u) << window.statusLine;
    EXPECT_EQ(static_cast<unsigned char>(program.Read("DATA/UZIVATEL.DBF")[4]), 2 * static_cast<unsigned char>(users[4]));
    EXPECT_EQ(program.Read("DATA/ZALOHA/PREVODY.txt"), newer);
}

// Killed in its fourth table: the window that opens the agenda puts that table
// back first, then offers the rest.
TEST_F(LogicHistoryTest, KilledRunIsPutBackAndOfferedWhenTheWindowOpens) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    std::vector<std::string> args{KONVERZE_RUN_CHILD, program.Host("DATA").string(), program.Host("DEFAULT").string(),
                                  program.Host("child.log").string(), "overwrite", "--stop", "write",
                                  "DATA\\\\EVIDENCE_ARC\\.DBF$", "1"};
    for (const auto& step : convert::RunOrder()) args.push_back(step.shortName);
    {
        ChildProcess child(args);
        for (std::string line; child.ReadLine(line) && line.rfind("stopped ", 0) != 0;) {
        }
        child.Kill();
        child.Wait();
    }
    auto& window = Window();
    window.Shown();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("EVIDENCE_ARC"), std::string::npos) << messages[0];
    ExpectResumeOffered(window, 0, true);
    ExpectTheRestConverted(window);
}

} // namespace
