// The window's folders, the agenda list and the folder of the old files.
#include <filesystem>
#include <optional>

#include "LogicFixture.h"
#include "convert/RunJournal.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace {

using LogicFoldersTest = LogicFixture;

// $ stands for the program folder.
std::string Expand(const std::string& pattern, const std::string& appDir) {
    std::string out;
    for (char c : pattern) out += c == '$' ? appDir : std::string(1, c);
    return out;
}

TEST_F(LogicFoldersTest, FoldersFollowTheProgramFile) {
    // Set before NewWindow, because the folders are derived from this path during construction.
    platform::OverrideProgramFilePath("C:\\PROG\\KONV.EXE");
    auto window = NewWindow();
    EXPECT_EQ(window->logic.AppDir, "C:\\PROG\\");
    EXPECT_EQ(window->logic.TargetDir, "C:\\PROG\\DATA\\");
    EXPECT_EQ(window->logic.TemplateDir, "C:\\PROG\\DEFAULT\\");
    EXPECT_EQ(window->logic.lblDataText(), "C:\\PROG\\DATA\\");
    EXPECT_EQ(window->folder, "C:\\PROG\\DATA\\");
    EXPECT_EQ(window->folderTooltip, "C:\\PROG\\DATA\\\n" + Cp("Dvojklikem zadáte jinou složku starých dat."));

    // No agenda list there: the list stays empty and nothing is said.
    window->Shown();
    EXPECT_TRUE(window->agendas.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());
}

// A program folder whose name has characters that Windows-1250 lacks: at the
// start a box says so, before the agenda list that such a folder hides; then a
// run, whose log would lie there too, does not start.
TEST_F(LogicFoldersTest, ProgramFolderThatWindows1250CannotHoldIsSaidAtTheStart) {
    platform::OverrideProgramFilePath("Z:\\opt\\??\\KONVERZE.EXE", false);
    auto window = NewWindow();
    window->Shown();
    EXPECT_EQ(messages, std::vector<std::string>{
                            Cp("Složka programu ") + platform::ShownPath("Z:\\opt\\??\\") +
                            Cp(" má v názvu znaky, které program nemůže zapsat v kódování Windows-1250 (zde místo "
                               "nich stojí ?), a proto v ní nenajde seznam agend zavody.ini, šablony DEFAULT ani "
                               "protokol import.log. Přesuňte program do složky, v jejímž názvu takové znaky nejsou.")});
    EXPECT_TRUE(window->agendas.empty());
    window->way = 0;
    window->BtnAkceClick();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind(Cp("Protokol převodu ") + platform::ShownPath("Z:\\opt\\??\\import.log") +
                                    Cp(" nelze založit znovu: "),
                                0),
              0u);
    EXPECT_TRUE(started.empty());

    // A folder that came through whole says nothing.
    messages.clear();
    platform::OverrideProgramFilePath(appDir + "KONVERZE.EXE");
    NewWindow()->Shown();
    EXPECT_TRUE(messages.empty());
}

TEST_F(LogicFoldersTest, AgendaListHasOneItemPerLineWhateverItsEnd) {
    program.Write("zavody.ini", Cp("1\tÚčetnictví Žďár\tDATA\r\n2\tSklad\tSKLAD\r3\tPobočka\tPOB\n4\tPoslední\tX"));
    auto& window = Window();
    window.Shown();
    const std::vector<std::string> expected{Cp("1    Účetnictví Žďár    DATA"), Cp("2    Sklad    SKLAD"),
                                            Cp("3    Pobočka    POB"), Cp("4    Poslední    X")};
    EXPECT_EQ(window.agendas, expected);
    // The shown items have four spaces where the file has tabs. AgendaLines keeps the tabs, so the
    // line can still be split into its items.
    EXPECT_EQ(window.logic.AgendaLines()[0], Cp("1\tÚčetnictví Žďár\tDATA"));
    EXPECT_EQ(window.chosenAgenda, -1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LogicFoldersTest, UnreadableAgendaListIsNamedAndLeavesTheListEmpty) {
    program.Write("zavody.ini", "1\ta\tDATA\r\n");
    auto& window = Window();
    // Filled beforehand so that the empty list below proves a failed read clears it; a list empty
    // from the start would prove nothing.
    window.agendas = {"left from before"};
    // Held by another program that lets nobody else in.
    platform::File holder;
    // Must be held before Shown, which reads the list, and until the checks are done.
    ASSERT_TRUE(holder.Open(appDir + "zavody.ini", platform::Access::ReadWrite, platform::Share::Exclusive));
    window.Shown();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], Cp("Nelze přečíst soubor ") + appDir + "zavody.ini");
    EXPECT_TRUE(window.agendas.empty());
    EXPECT_TRUE(window.logic.AgendaLines().empty());
    EXPECT_FALSE(window.closed);
}

// One line of the agenda list and the target folder that choosing it must give in a fresh window.
struct AgendaCase {
    const char* line;
    const char* expected;  // $ stands for the program folder
};

TEST_F(LogicFoldersTest, ThirdItemOfTheChosenLineIsTheAgendaFolder) {
    const AgendaCase cases[] = {
        {"1\tFirma\tDATA2", "$DATA2\\"},
        {"1\tFirma\tD:\\UCTO\\DATA", "D:\\UCTO\\DATA\\"},
        {"1\tFirma\t\\\\server\\share\\", "\\\\server\\share\\"},
        {"1\tFirma\t..\\DATA", "$..\\DATA\\"},
        {"1\tFirma\t\\DATA", "$\\DATA\\"},  // relative: the program folder's backslash doubles
        {"1\tFirma\t DATA ", "$ DATA \\"},  // used untrimmed
        {"a\tb\t", "$DATA\\"},              // two items only: no folder
        {"1\tFirma\t", "$DATA\\"},
        {"jen jedna polozka", "$DATA\\"},
        {"1\tFirma\tDATA3\tnavic", "$DATA3\\"},  // a fourth item is ignored
    };
    std::string list;
    // All cases go into one list, one line each, so the index of a case is also the index of its
    // agenda.
    for (const auto& c : cases) list += std::string(c.line) + "\r\n";
    program.Write("zavody.ini", list);

    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].line);
        // A new window for each case: a line without a folder keeps the target set before, which
        // here must be the starting DATA and not the folder of the previous case.
        auto window = NewWindow();
        window->Shown();
        ASSERT_EQ(window->agendas.size(), std::size(cases));
        // Differs from every expected folder, so the label can match below only if choosing the
        // agenda replaced it.
        window->logic.SetlblDataText("D:\\OLD\\");
        window->chosenAgenda = i;
        window->AgendaChosen();
        const std::string expected = Expand(cases[i].expected, appDir);
        EXPECT_EQ(window->logic.TargetDir, expected);
        // A folder entered before is replaced in every case.
        EXPECT_EQ(window->logic.lblDataText(), expected);
        EXPECT_EQ(window->folder, expected);
    }
}

TEST_F(LogicFoldersTest, AgendaWithoutFolderKeepsThePreviousAgenda) {
    program.Write("zavody.ini", "1\tA\tD:\\UCTO\r\na\tb\t\r\n");
    auto& window = Window();
    window.Shown();
    window.chosenAgenda = 0;
    window.logic.edDataChange();
    // The second line ends in a tab, so its third item is empty and the folder of the first agenda
    // stays. In a window where no agenda was chosen before, the same line leaves DATA.
    window.chosenAgenda = 1;
    window.logic.edDataChange();
    EXPECT_EQ(window.logic.TargetDir, "D:\\UCTO\\");
    EXPECT_EQ(window.logic.lblDataText(), "D:\\UCTO\\");
}

// A reply to the folder question and the source folder it must lead to. No value means the
// question was cancelled, which is not the same as confirming an empty text.
struct InputCase {
    const char* name;
    std::optional<std::string> reply;
    std::string expectedLabel;  // $ stands for the program folder
};

TEST_F(LogicFoldersTest, DoubleClickOnTheLabelAsksForTheSourceFolder) {
    const InputCase cases[] = {
        {"confirmed", "D:\\OLD", "D:\\OLD\\"},
        {"confirmed with backslash", "D:\\OLD\\", "D:\\OLD\\"},
        {"cancelled", std::nullopt, "$DATA\\"},
        {"empty text confirmed", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder belongs to the fixture and outlives each window, so without clearing it the
        // count of one would fail from the second case on.
        queries.clear();
        inputReply = c.reply;
        auto window = NewWindow();
        window->SourceFolderDoubleClicked();
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries[0].title, "Vstup dat");
        EXPECT_EQ(queries[0].prompt, Cp("Zadejte zdrojové uložiště dat"));
        // The question starts from the current source folder, which in a new window equals the
        // target folder.
        EXPECT_EQ(queries[0].start, appDir + "DATA\\");
        // A closing backslash is added only to a text that has none and is not empty: D:\OLD gives
        // D:\OLD\, while an empty text stays empty and does not become a lone backslash.
        // Cancelling leaves the label as it was.
        EXPECT_EQ(window->logic.lblDataText(), Expand(c.expectedLabel, appDir));
        EXPECT_EQ(window->folder, window->logic.lblDataText());
        // Only the source folder follows the answer; the converted tables still go to the agenda's
        // folder.
        EXPECT_EQ(window->logic.TargetDir, appDir + "DATA\\");
    }
}

TEST_F(LogicFoldersTest, ChoosingAnAgendaReplacesTheEnteredFolder) {
    program.Write("zavody.ini", "1\tFirma\tDATA2\r\n");
    auto& window = Window();
    window.Shown();
    inputReply = "D:\\OLD";
    // The folder is entered first and the agenda chosen after it, so the later choice is the one
    // that must win.
    window.SourceFolderDoubleClicked();
    EXPECT_EQ(window.logic.lblDataText(), "D:\\OLD\\");
    window.chosenAgenda = 0;
    window.AgendaChosen();
    EXPECT_EQ(window.logic.lblDataText(), appDir + "DATA2\\");
}

} // namespace

namespace {

// A table that a run which died left under way: its saved copy and the journal.
void LeaveUnfinishedTable(testutil::TempFolder& program, const std::string& agenda, const std::string& appDir) {
    // The table and its saved copy differ in content, so a test can tell from the bytes whether
    // the copy was put back.
    program.Write(agenda + "/UZIVATEL.DBF", "half converted");
    program.Write(agenda + "/ZALOHA/20261216-100000/UZIVATEL.DBF", "as before");
    // The DBF is listed with the name of its saved copy, the DBT with false and no name, in
    // keeping with the files here: no DBT is written.
    convert::Journal journal{appDir + agenda + "\\", "UZIVATEL", "16.12.2026 10:00:00", false,
                             {{"UZIVATEL.DBF", true, "UZIVATEL.DBF"}, {"UZIVATEL.DBT", false, ""}}};
    // The journal lies in the same run folder as the saved copy, and its path is in Windows form,
    // unlike the relative names given to program.Write.
    ASSERT_TRUE(convert::WriteJournal(appDir + agenda + "\\ZALOHA\\20261216-100000\\UZIVATEL.jnl", journal));
}

TEST_F(LogicFoldersTest, OpeningAnAgendaPutsBackWhatADeadRunLeft) {
    program.Write("zavody.ini", "1\tFirma\tDATA\r\n2\tPobocka\tDATA2\r\n");
    LeaveUnfinishedTable(program, "DATA", appDir);
    LeaveUnfinishedTable(program, "DATA2", appDir);
    // The half converted table goes into the backup, and the line and the box say where.
    const std::string line =
        Cp(" - tabulka UZIVATEL byla vrácena do stavu před převodem: předchozí převod nebyl dokončen "
           "(ZALOHA\\20261216-100000\\); soubory, které vrácení nahradilo, jsou v "
           "ZALOHA\\20261216-100000\\pred-vracenim\\");
    auto box = [this](const std::string& agenda) {
        const std::string backup = appDir + agenda + "\\ZALOHA\\20261216-100000\\";
        return Cp("Předchozí převod do této agendy nebyl dokončen.\nTabulka UZIVATEL byla vrácena do stavu před "
                  "převodem.\nZáloha tabulek z nedokončeného převodu: ") +
               platform::ShownPath(backup) + Cp("\nSoubory, které vrácení nahradilo, jsou ve složce ") +
               platform::ShownPath(backup + "pred-vracenim\\");
    };

    // The agenda the window starts with, as soon as it is shown.
    auto& window = Window();
    window.Shown();
    EXPECT_EQ(program.Read("DATA/UZIVATEL.DBF"), "as before");
    EXPECT_EQ(program.Read("DATA/ZALOHA/20261216-100000/pred-vracenim/UZIVATEL.DBF"), "half converted");
    EXPECT_EQ(window.statusLine, line);
    EXPECT_EQ(messages, std::vector<std::string>{box("DATA")});
    EXPECT_EQ(program.Read("DATA2/UZIVATEL.DBF"), "half converted");

    // Another agenda, when it is chosen; nothing more where nothing was left.
    window.chosenAgenda = 1;
    window.AgendaChosen();
    EXPECT_EQ(program.Read("DATA2/UZIVATEL.DBF"), "as before");
    window.chosenAgenda = 0;
    window.AgendaChosen();
    EXPECT_EQ(messages, (std::vector<std::string>{box("DATA"), box("DATA2")}));
    // The lines go after those of the log that lies there, one for each agenda.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{line, line}));
}

} // namespace
