// The conversion run as import.log, the status line and the hooks see it.
#include <filesystem>
#include <functional>
#include <thread>

#include "LogicFixture.h"
#include "convert/AgendaLock.h"
#include "platform/FailureInjection.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Ui.h"
#include "support/Files.h"
#include "tests/common/DemoAgenda.h"
#include "tests/common/LogLines.h"
#include "tests/common/ProtocolCheck.h"

namespace {

using LogicRunTest = LogicFixture;

TEST_F(LogicRunTest, NoWayOfTransferChosenOnlyAsks) {
    program.Write("import.log", "earlier run\r\n");
    auto& window = Window();
    window.BtnAkceClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Cp("Musíte vybrat způsob převodu importovaných záznamů do stávajících dat!"));
    EXPECT_EQ(program.Read("import.log"), "earlier run\r\n");
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(window.ticks.at(convert::TableId::Adresy));
    EXPECT_EQ(window.statusLine, " ");
}

TEST_F(LogicRunTest, NothingTickedWritesHeaderAndFooterOnly) {
    program.Write("import.log", "earlier run\r\n");
    auto& window = Window();
    window.way = 0;
    window.UntickAll();
    window.BtnAkceClick();

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    ExpectRunFrame(lines);
    EXPECT_EQ(beeps, 0);  // the old log was there to delete
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "NotePad.exe " + appDir + "import.log");
    EXPECT_EQ(window.statusLine, lines.back());
    EXPECT_EQ(window.look, StatusLook::Resting);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LogicRunTest, EveryTickedTableInTheFixedOrder) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    auto& window = Window();
    window.way = 1;
    window.BtnAkceClick();

    const auto lines = LogLines();
    ExpectRunFrame(lines);
    std::vector<std::string> underWay;
    // Each table: its under-way line, the count, the account and the check; then
    // the line that names the run's protocol.
    for (std::size_t i = 2; i + 3 < lines.size(); i += 4) underWay.push_back(lines[i]);
    const std::vector<std::string> expected{
        Cp("Probíhá import adres ..."),
        Cp("Probíhá import uživatelů ..."),
        Cp("Probíhá import vystavených dokladů ..."),
        Cp("Probíhá import vystavených dokladů ..."),
        Cp("Probíhá import historie pohybu ..."),
        Cp("Probíhá import historie pohybu ..."),
        Cp("Probíhá import úhrad dokladů ..."),
    };
    EXPECT_EQ(lines.size(), 2u + 4u * 7u + 1u + 2u);
    EXPECT_TRUE(IsProtocolLine(lines[lines.size() - 3])) << lines[lines.size() - 3];
    EXPECT_EQ(underWay, expected);

    // The run clears the ticks of what it converted, not the option.
    for (const auto& [table, ticked] : window.ticks) EXPECT_FALSE(ticked) << static_cast<int>(table);
    EXPECT_TRUE(window.leaveOutDeleted);
    EXPECT_EQ(window.way, 1);

    // First run in the folder: nothing to delete, so a beep.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(started.size(), 1u);

    // Pressed again without ticking: nothing is converted.
    window.BtnAkceClick();
    EXPECT_EQ(LogLines().size(), 4u);
}

TEST_F(LogicRunTest, OnlyTheTickedTablesRun) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    auto& window = Window();
    window.way = 0;
    window.UntickAll();
    window.ticks[convert::TableId::DokladyArchiv] = true;
    window.ticks[convert::TableId::Uhrady] = true;
    window.BtnAkceClick();

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[2], Cp("Probíhá import vystavených dokladů ..."));
    EXPECT_EQ(lines[6], Cp("Probíhá import úhrad dokladů ..."));
    EXPECT_TRUE(IsProtocolLine(lines[10])) << lines[10];
}

// An index key of prefixes, a memo field and an empty item: the address book
// converts with the fields it names (FIRMA C 15, NAZEV C 100, LASTO D 8).
TEST_F(LogicRunTest, AddressBookWithAKeyOfPrefixesMemoAndEmptyItems) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    const std::string key = "firma,\tX:NAZEV ,SPOJ,Y: ICO,,LASTO";
    std::string header = key;
    header.resize(121, '\0');
    program.Write("DATA/ADRESY.idx", header);
    auto& window = Window();
    window.way = 0;
    window.UntickAll();
    window.ticks[convert::TableId::Adresy] = true;
    window.BtnAkceClick();

    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(window.ticks.at(convert::TableId::Adresy));
    const std::string index = program.Read("DATA/ADRESY.idx");
    EXPECT_EQ(index.substr(0, 121), header);
    EXPECT_EQ(index.size(), 121u + 35u * (1 + 15 + 100 + 8));
    EXPECT_EQ(LogLines()[3], Cp(" - provedeno pro 35 záznamů"));
}

// An agenda folder that leaves no room for a table's name within what a table
// takes: the box and the log say so with the reason, and nothing is made for it.
TEST_F(LogicRunTest, TablePathLongerThanATableTakesGivesItsReason) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    const std::string agenda = program.MakeFolderOfLength(244);
    std::filesystem::copy_file(program.Host("DATA/USERS.DTA"), program.Host(agenda + "/USERS.DTA"));
    const std::string folder = program.Win(agenda) + "\\";
    program.Write("zavody.ini", "1\tDlouha\t" + folder + "\r\n");
    auto& window = Window();
    window.Shown();
    window.chosenAgenda = 0;
    window.AgendaChosen();
    window.way = 0;
    window.UntickAll();
    window.ticks[convert::TableId::Uzivatele] = true;
    window.BtnAkceClick();

    const std::string reason =
        Cp("otevření souboru UZIVATEL.DBF: cesta k souboru je delší, než tabulka dovoluje (256 znaků, nejvýš 255)");
    EXPECT_EQ(messages, std::vector<std::string>{Cp("Chyba inicializace TB\n") +
                                                 platform::ShownPath(folder + "UZIVATEL.DBF") + "\n" + reason});
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], Cp(" - tabulku UZIVATEL.DBF nelze otevřít, zůstala beze změny"));
    EXPECT_EQ(lines[4], Cp(" - důvod: ") + reason);
    EXPECT_TRUE(window.ticks.at(convert::TableId::Uzivatele));
    // The old file, and the run's line in the agenda's history and its protocol at most.
    std::vector<std::string> left = FilesUnder(folder);
    std::erase_if(left, [](const std::string& file) {
        return file == "ZALOHA\\PREVODY.txt" || file.ends_with("\\PROTOKOL.html");
    });
    EXPECT_EQ(left, std::vector<std::string>{"USERS.DTA"});
}

TEST_F(LogicRunTest, TableWithoutItsOldFileKeepsItsTick) {
    auto& window = Window();
    window.UntickAll();
    // No demo agenda is made in this test, so the old file of this table is missing from the
    // folder.
    window.ticks[convert::TableId::PohybyArchiv] = true;
    window.way = 1;
    window.BtnAkceClick();
    const auto lines = LogLines();
    // A table that is not converted writes two lines instead of four, the under-way line and the
    // reason: 2 + 2 + 2 = 6.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], Cp("Probíhá import historie pohybu ..."));
    EXPECT_EQ(lines[3], Cp(" - soubor HISTORY.arc nebyl nalezen, tabulka zůstala beze změny"));
    // The tick stays, so the next press tries the table again.
    EXPECT_TRUE(window.ticks.at(convert::TableId::PohybyArchiv));
    // The last line says that not everything was converted, and shows it in red.
    EXPECT_EQ(window.statusLine, lines.back());
    EXPECT_EQ(window.look, StatusLook::Stopped);
}

// One call of ShowState and the line it must give. With count -1 the text is the line; with the
// other counts the text is ignored and the line is formed from the number.
struct StateCase {
    std::int32_t count;
    const char* text;
    const char* line;
};

TEST_F(LogicRunTest, ShowStateFormsTheLineFromCountOrText) {
    const StateCase cases[] = {
        {-1, "Probíhá import adres ...", "Probíhá import adres ..."},
        {-1, "", ""},
        {0, "ignored", " - nebyl nalezen žádný záznam pro akci"},
        {1, "ignored", " - provedeno pro 1 záznamů"},
        {123456, "", " - provedeno pro 123456 záznamů"},
        {-7, "", " - provedeno pro -7 záznamů"},
        {2147483647, "", " - provedeno pro 2147483647 záznamů"},
    };
    auto& window = Window();
    for (const auto& c : cases) {
        window.logic.ShowState(c.count, Cp(c.text));
        EXPECT_EQ(window.statusLine, Cp(c.line));
    }
    // The window only shows: the run writes its log.
    EXPECT_FALSE(std::filesystem::exists(program.Host("import.log")));
}

TEST_F(LogicRunTest, StatusLineIsReadInItsOwnLookWhileItWaits) {
    auto& window = Window();
    // The bar is put up first so that the test can see the status line take it down.
    window.ShowProgressBar(1, 2);
    // Said from the run's thread, which waits after the line: the line comes in
    // its reading look and goes back to rest after the wait.
    std::thread run([&] { window.logic.ShowState(-1, "x"); });
    // The thread can end before the window has taken its calls, because they are only queued.
    // HandleCalls then runs them in order on the test's thread.
    run.join();
    window.HandleCalls();
    EXPECT_EQ(window.statusLine, "x");
    EXPECT_FALSE(window.progressShown);
    // look holds only the last value, which is back at rest by now; the passing look can be seen
    // only in this list.
    EXPECT_EQ(window.looks, (std::vector<StatusLook>{StatusLook::Reporting, StatusLook::Resting}));
}

// A log that cannot be started fresh would mix this run's lines into the last
// one's, or lose them: the run says so in a box, naming the file and the system's
// words, and does not start. No table is touched, no line shown, no log opened;
// the beep for the log that could not be deleted sounds as ever.
TEST_F(LogicRunTest, LogThatCannotBeStartedFreshIsSaidAndTheRunDoesNotStart) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    const std::string log = appDir + "import.log";
    const struct {
        const char* name;
        std::function<void()> prepare;
        // The system's words, asked in the same state as the run meets it.
        std::function<std::string()> reason;
    } cases[] = {
        {"held open elsewhere", [&] { program.Write("import.log", "earlier run\r\n"); },
         [&] { return platform::DeleteFile(log).What(); }},
        {"a folder in its place", [&] { std::filesystem::create_directories(program.Host("import.log")); },
         [&] { return platform::DeleteFile(log).What(); }},
        // The program folder read-only, as a full disk refuses it too.
        {"cannot be made", [] { platform::faults::FailWritesTo("import.log"); },
         [&] { return support::CreateEmptyFile(log).What(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(program.Host("import.log"));
        c.prepare();
        platform::File holder;
        if (std::filesystem::is_regular_file(program.Host("import.log"))) {
            ASSERT_TRUE(holder.Open(log, platform::Access::Read, platform::Share::DenyNone));
        }
        const std::string reason = c.reason();
        ASSERT_FALSE(reason.empty());
        const auto before = std::filesystem::file_size(program.Host("DATA/NADRESY.DTA"));
        messages.clear();
        beeps = 0;
        auto window = NewWindow();
        window->way = 0;
        window->BtnAkceClick();
        platform::faults::Disarm();

        EXPECT_EQ(beeps, 1);
        const std::string box = Cp("Protokol převodu ") + platform::ShownPath(log) + Cp(" nelze založit znovu: ") +
                                reason + Cp(".\nPřevod nezačal, žádná tabulka se nezměnila.");
        EXPECT_EQ(messages, std::vector<std::string>{box});
        // The refusal, not an earlier run's end, stands in the status line, on one line.
        EXPECT_EQ(window->statusLine, Cp("Protokol převodu ") + platform::ShownPath(log) + Cp(" nelze založit znovu: ") +
                                          reason + Cp(". Převod nezačal, žádná tabulka se nezměnila."));
        EXPECT_EQ(window->look, StatusLook::Stopped);
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(window->ticks.at(convert::TableId::Adresy));
        EXPECT_FALSE(std::filesystem::exists(program.Host("DATA/ADRESY.DBF")));
        EXPECT_EQ(std::filesystem::file_size(program.Host("DATA/NADRESY.DTA")), before);
        if (holder.IsOpen()) {
            EXPECT_EQ(program.Read("import.log"), "earlier run\r\n");
        }
    }
}

// A run refused before its first line (another run in the agenda, an agenda in
// the templates' folder) opens no log, and its reason, not the last run's end,
// stands in the status line.
TEST_F(LogicRunTest, RefusedRunShowsItsReasonAndOpensNoLog) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    program.Write("zavody.ini", "1\tDemo\tDATA\r\n2\tSablony\t" + appDir + "default\r\n");
    const std::string busy = Cp("Do agendy ") + platform::ShownPath(appDir + "DATA\\") +
                             Cp(" již probíhá převod (z tohoto nebo jiného počítače). Tento převod nic nezměnil. "
                                "Spusťte jej znovu, až probíhající převod skončí.");
    const std::string templates = Cp("Složka agendy ") + platform::ShownPath(appDir + "default\\") +
                                  Cp(" je složkou šablon: převod by do šablon zapsal data agendy a každá další agenda "
                                     "by z nich začínala. Zvolte jinou složku agendy nebo jinou složku šablon. Převod "
                                     "nezačal, žádná tabulka se nezměnila.");
    const struct {
        const char* name;
        int agenda;
        bool lockHeld;
        std::string line;
    } cases[] = {{"another run", 0, true, busy}, {"templates' folder", 1, false, templates}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = NewWindow();
        window->Shown();
        window->way = 0;
        window->UntickAll();
        window->ticks[convert::TableId::Uzivatele] = true;
        window->chosenAgenda = 0;
        window->AgendaChosen();
        window->BtnAkceClick();
        ASSERT_EQ(window->statusLine.rfind(Cp("Import ukončen "), 0), 0u);
        const std::string log = program.Read("import.log");
        started.clear();
        messages.clear();
        convert::AgendaLock other;
        if (c.lockHeld) {
            ASSERT_TRUE(other.Enter(appDir + "DATA\\"));
        }
        window->chosenAgenda = c.agenda;
        window->AgendaChosen();
        window->BtnAkceClick();
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(window->statusLine, c.line);
        EXPECT_EQ(window->look, StatusLook::Stopped);
        EXPECT_TRUE(started.empty());
        EXPECT_EQ(program.Read("import.log"), log);
    }
}

TEST_F(LogicRunTest, LogViewerThatCannotStartIsNamedInABox) {
    auto& window = Window();
    window.way = 0;
    window.UntickAll();
    platform::Ui().startProgram = [this](const std::string& commandLine) {
        started.push_back(commandLine);
        return false;
    };
    window.BtnAkceClick();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(messages, std::vector<std::string>{Cp("Protokol převodu nelze otevřít v prohlížeči textu. Je uložen v "
                                                    "souboru ") + platform::ShownPath(appDir + "import.log")});
}

} // namespace
