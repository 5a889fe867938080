// What the user sees when a conversion cannot go on as planned, and what is left
// on disk: a target that cannot be bound or written, an old file that is missing
// or cut short while it is read, one that another program writes meanwhile.
#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <utility>

#include "ConvertFixture.h"
#include "convert/Run.h"
#include "convert/TrialRun.h"
#include "RunCommand.h"
#include "platform/Path.h"
#include "platform/FailureInjection.h"
#include "platform/File.h"
#include "platform/TestPoints.h"
#include "platform/Ui.h"
#include "tests/common/LogLines.h"

namespace fs = std::filesystem;

namespace {

using convert::TableId;

using FailuresTest = ConvertFixture;

TEST_F(FailuresTest, ReadOnlyMemoTableIsPutBackAndReleasesItsFiles) {
    // The data file without its memo file opens read-only: the first append fails.
    fs::copy_file(HostFile("DEFAULT/ADRESY.DBF"), Target("ADRESY.DBF"));
    const std::string before = ReadHostFile("DATA/ADRESY.DBF");
    EXPECT_FALSE(Run(TableId::Adresy, Append, false));

    EXPECT_EQ(ReadHostFile("DATA/ADRESY.DBF"), before);
    EXPECT_FALSE(fs::exists(Target("ADRESY.DBT")));
    ASSERT_EQ(messages.size(), 1u);
    // Its one file went back from the backup, which is then empty and gone. The
    // table's refusal is followed by the file it misses (ReadOnlyTableTest checks
    // the system's words after it).
    const std::string why = Cp("Data pouze pro čtení! (otevření pro zápis ADRESY.dbt: ");
    EXPECT_EQ(messages[0].rfind(Cp("Tabulku ADRESY se nepodařilo převést: ") + why, 0), 0u) << messages[0];
    EXPECT_TRUE(messages[0].ends_with(Cp(")\nTabulka ADRESY je ve stavu před převodem, převod skončil.")))
        << messages[0];
    EXPECT_TRUE(LeftInBackupFolder().empty());
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3].rfind(Cp(" - tabulka ADRESY byla vrácena do stavu před převodem: ") + why, 0), 0u);
    EXPECT_TRUE(IsProtocolLine(lines[4])) << lines[4];
    EXPECT_EQ(lines[6].rfind(Cp("Import přerušen "), 0), 0u);
    EXPECT_NE(lines[6].find(" - ADRESY: " + why), std::string::npos);
    EXPECT_TRUE(reporter.finished.empty());

    // Nothing holds the table's files any more.
    platform::File exclusive;
    EXPECT_TRUE(exclusive.Open(TargetWin("ADRESY.DBF"), platform::Access::ReadWrite, platform::Share::Exclusive));
    EXPECT_TRUE(exclusive.Close());
    EXPECT_TRUE(platform::DeleteFile(TargetWin("ADRESY.DBF")));
    platform::File old;
    EXPECT_TRUE(old.Open(appDir + "STARA\\NADRESY.DTA", platform::Access::ReadWrite, platform::Share::Exclusive));
    EXPECT_TRUE(old.Close());

    // Ready for another run, which now makes the table from its template.
    EXPECT_TRUE(Run(TableId::Adresy, Append, false));
    EXPECT_EQ(TableLines(), Converted(Cp("Probíhá import adres ..."), 5, 5));
}

TEST_F(FailuresTest, RecordsThatCannotBeReadAreLeftOutAndCounted) {
    // As a damaged stretch of the disk: the old file reads short from inside its
    // second record once it was measured (the run asks once before the table, then
    // before each record), and is whole again, its time of change as before, when
    // the run looks at it after the records.
    const auto size = fs::file_size(Old("USERS.DTA"));
    const auto changed = fs::last_write_time(Old("USERS.DTA"));
    reporter.onStopQuestion = [&](int question) {
        if (question == 2) fs::resize_file(Old("USERS.DTA"), 528 + 100);
    };
    reporter.onProgress = [&](std::int32_t done, std::int32_t total) {
        if (done < total) return;
        fs::resize_file(Old("USERS.DTA"), size);
        fs::last_write_time(Old("USERS.DTA"), changed);
    };
    EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    // Records 1 to 3 could not be read: they are not copies of record 0.
    const std::vector<DbfRecord> records = ReadTable("UZIVATEL");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields.at("USERID"), "novak");
    EXPECT_EQ(TableLines(), (std::vector<std::string>{
                                Cp("Probíhá import uživatelů ..."), CountLine(1), Cp(" - 3 záznamy nebylo možné přečíst"),
                                Cp(" - ve starém souboru 4 záznamů: 3 nečitelných vynecháno"),
                                Cp(" - kontrola: 1 záznamů přečteno zpět a shoduje se")}));
}

// An old file that another program writes while the run reads it (the old
// program still at work on another computer) fails the table, which goes back:
// records added, taken or rewritten meanwhile would be missing or wrong.
TEST_F(FailuresTest, OldFileWrittenDuringTheRunFailsTheTable) {
    ASSERT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    const auto before = TableFiles("UZIVATEL");
    const std::string old = Old("USERS.DTA");
    const auto size = fs::file_size(old);
    const struct Case {
        const char* name;
        std::function<void()> change;
        std::string found;
    } cases[] = {
        {"grows", [&] { fs::resize_file(old, size + 528); },
         " (na začátku měl " + std::to_string(size) + " B, nyní " + std::to_string(size + 528) + " B)"},
        {"shrinks", [&] { fs::resize_file(old, size - 528); },
         " (na začátku měl " + std::to_string(size) + " B, nyní " + std::to_string(size - 528) + " B)"},
        {"rewritten", [&] { fs::last_write_time(old, fs::last_write_time(old) + std::chrono::seconds(3)); },
         " (čas jeho poslední změny je jiný než na začátku)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = ReadHostFile("STARA/USERS.DTA");
        const auto changed = fs::last_write_time(old);
        messages.clear();
        reporter.onProgress = [&, done = false](std::int32_t, std::int32_t) mutable {
            if (!std::exchange(done, true)) c.change();
        };
        EXPECT_FALSE(Run(TableId::Uzivatele, Append, false));
        reporter.onProgress = nullptr;
        EXPECT_EQ(TableFiles("UZIVATEL"), before);
        const std::string reason =
            Cp("kontrola starého souboru USERS.DTA: během převodu do něj zapisoval jiný program") + Cp(c.found.c_str());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(Cp("Tabulku UZIVATEL se nepodařilo převést: ") + reason + "\n", 0), 0u)
            << messages[0];
        EXPECT_NE(LogLines().back().find(Cp(" - UZIVATEL: ") + reason), std::string::npos);
        std::ofstream(old, std::ios::binary | std::ios::trunc) << saved;
        fs::last_write_time(old, changed);
    }
}

// The system's words for opening the file, as the table's binding meets them.
std::string OpenReason(const std::string& winPath) {
    platform::File file;
    platform::Result opened = file.Open(winPath, platform::Access::Read, platform::Share::DenyNone);
    EXPECT_FALSE(opened) << winPath;
    return opened.During(Cp("otevření souboru")).Reason();
}

TEST_F(FailuresTest, TableThatCannotBeOpenedIsNamedAndTheRunGoesOn) {
    fs::remove(HostFile("DEFAULT/ADRESY.DBF"));
    EXPECT_FALSE(convert::Run(MakeJob(Overwrite, false), {TableId::Adresy, TableId::Uzivatele},
                              appDir + "import.log", reporter));

    const std::string reason = OpenReason(TargetWin("ADRESY.DBF"));
    EXPECT_EQ(messages, std::vector<std::string>{Cp("Chyba inicializace TB") + "\n" + TargetShown("ADRESY.DBF") + "\n" +
                                                 reason});
    std::vector<std::string> lines{Cp("Probíhá import adres ..."),
                                   Cp(" - tabulku ADRESY.DBF nelze otevřít, zůstala beze změny"),
                                   Cp(" - důvod: ") + reason};
    for (const std::string& line : Converted(Cp("Probíhá import uživatelů ..."), 4, 4)) lines.push_back(line);
    EXPECT_EQ(TableLines(), lines);
    EXPECT_EQ(reporter.finished, std::set<TableId>{TableId::Uzivatele});
    EXPECT_FALSE(fs::exists(Target("ADRESY.DBF")));
    EXPECT_FALSE(fs::exists(Target("ADRESY.DBT")));
    EXPECT_EQ(LogLines().back().rfind(Cp("Import neúplný ")), 0u);
    EXPECT_NE(LogLines().back().find(Cp(" - nepřevedené tabulky: 1")), std::string::npos);
}

// Each way a target cannot be bound: the box and the log give the system's lines,
// then the reason; the table is left as it was.
TEST_F(FailuresTest, TableThatCannotBeBoundGivesItsReason) {
    const std::string table = TargetWin("ADRESY.DBF");
    std::string header(32, '\0');
    header[0] = '\x83';
    header[8] = 33;  // header length 33, record length 0
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* reason;
    } cases[] = {
        {"header cut short", [&] { std::ofstream(Target("ADRESY.DBF"), std::ios::binary) << "not a table"; },
         "čtení záhlaví tabulky ADRESY.DBF: soubor končí dříve, než by měl"},
        {"header no table can have", [&] { std::ofstream(Target("ADRESY.DBF"), std::ios::binary) << header; },
         "čtení záhlaví tabulky ADRESY.DBF: záhlaví popisuje strukturu, kterou tabulka nemůže mít"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Target(""));
        fs::create_directory(Target(""));
        c.prepare();
        const auto before = TableFiles("ADRESY");
        messages.clear();
        EXPECT_FALSE(Run(TableId::Adresy, Overwrite, false));
        const std::string reason = Cp(c.reason);
        EXPECT_EQ(messages,
                  std::vector<std::string>{Cp("Chyba inicializace TB") + "\n" + platform::ShownPath(table) + "\n" + reason});
        EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import adres ..."),
                                                          Cp(" - tabulku ADRESY.DBF nelze otevřít, zůstala beze změny"),
                                                          Cp(" - důvod: ") + reason}));
        EXPECT_EQ(TableFiles("ADRESY"), before);
    }
}

// A table's path longer than the table takes is refused with that reason before
// anything is made for it, by the run and the trial alike; a table whose path
// fits converts in the same run.
TEST_F(FailuresTest, TablePathLongerThanATableTakesIsRefusedBeforeAnythingIsMade) {
    convert::Job job = MakeJob(Overwrite, false);
    job.TargetDir = FolderOfLength(244);
    const std::string users = job.TargetDir + "UZIVATEL.DBF";
    ASSERT_EQ(users.size(), 256u);
    ASSERT_EQ((job.TargetDir + "ADRESY.DBF").size(), 254u);
    const std::string reason =
        Cp("otevření souboru UZIVATEL.DBF: cesta k souboru je delší, než tabulka dovoluje (256 znaků, nejvýš 255)");
    const std::vector<std::string> refused{Cp("Probíhá import uživatelů ..."),
                                           Cp(" - tabulku UZIVATEL.DBF nelze otevřít, zůstala beze změny"),
                                           Cp(" - důvod: ") + reason};

    RecordingReporter trial(appDir + "trial.log");
    EXPECT_FALSE(convert::TrialRun(job, {TableId::Uzivatele}, trial));
    const auto trialLines = SplitLogLines(ReadHostFile("trial.log"));
    ASSERT_EQ(trialLines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(trialLines.begin() + 2, trialLines.begin() + 5), refused);

    EXPECT_FALSE(convert::Run(job, {TableId::Adresy, TableId::Uzivatele}, appDir + "import.log", reporter));
    EXPECT_EQ(messages,
              std::vector<std::string>{Cp("Chyba inicializace TB") + "\n" + platform::ShownPath(users) + "\n" + reason});
    std::vector<std::string> lines = Converted(Cp("Probíhá import adres ..."), 5, 5);
    lines.insert(lines.end(), refused.begin(), refused.end());
    EXPECT_EQ(TableLines(), lines);
    EXPECT_EQ(reporter.finished, std::set<TableId>{TableId::Adresy});
    // Neither the table nor its backup: nothing of it anywhere in the folder.
    for (const auto& entry : fs::recursive_directory_iterator(testutil::HostFromWin(job.TargetDir)))
        EXPECT_EQ(entry.path().filename().string().find("UZIVATEL"), std::string::npos) << entry.path();
}

TEST_F(FailuresTest, MissingOldFileOrFolderLeavesTheTableUntouched) {
    ASSERT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    const auto before = TableFiles("UZIVATEL");
    fs::rename(Old("USERS.DTA"), Old("USERS.BAK"));
    for (const Way way : {Overwrite, Append}) {
        EXPECT_FALSE(Run(TableId::Uzivatele, way, false));
        EXPECT_EQ(TableFiles("UZIVATEL"), before);
        EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import uživatelů ..."),
                                                          Cp(" - soubor USERS.DTA nebyl nalezen, tabulka zůstala "
                                                             "beze změny")}));
        EXPECT_TRUE(reporter.finished.empty());
    }
    // A mistyped folder of the old files: no table of the run is touched.
    fs::rename(Old("USERS.BAK"), Old("USERS.DTA"));
    convert::Job job = MakeJob(Overwrite, false);
    job.SourceDir = appDir + "STRAA\\";
    EXPECT_FALSE(convert::Run(job, {TableId::Uzivatele, TableId::Adresy}, appDir + "import.log", reporter));
    EXPECT_EQ(TableFiles("UZIVATEL"), before);
    EXPECT_FALSE(fs::exists(Target("ADRESY.DBF")));
    EXPECT_TRUE(LeftInBackupFolder().empty());
    EXPECT_TRUE(messages.empty());
}

// An old file that is there but cannot be opened: the table stays as it was and
// the log gives the system's words.
TEST_F(FailuresTest, OldFileThatCannotBeOpenedIsNamedWithTheSystemsWords) {
    ASSERT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    const auto before = TableFiles("UZIVATEL");
    {
        const platform::faults::ScopedAccessRefusal refused("USERS.DTA", true);
        EXPECT_FALSE(Run(TableId::Uzivatele, Append, false));
    }
    EXPECT_EQ(TableFiles("UZIVATEL"), before);
    EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import uživatelů ..."),
                                                      Cp(" - soubor USERS.DTA nelze přečíst, tabulka zůstala beze "
                                                         "změny: ") + platform::faults::AccessFaultText()}));
}

TEST_F(FailuresTest, TablePutBackKeepsItsAccessRights) {
    ASSERT_TRUE(Run(TableId::Uhrady, Overwrite, false));
    const auto before = TableFiles("UHRADY");
    fs::permissions(Target("UHRADY.DBF"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Read back from the file instead of reusing the mask above, since a file system may report
    // other bits than those asked for.
    const auto rights = fs::status(Target("UHRADY.DBF")).permissions();
    // Starts the count again, so that the third question is one of the append and not of the
    // overwrite before it.
    reporter.stopQuestions = 0;
    reporter.stopAt = 3;  // before the table, record 0, record 1: stop
    EXPECT_FALSE(Run(TableId::Uhrady, Append, false));
    EXPECT_EQ(TableFiles("UHRADY"), before);
    EXPECT_EQ(fs::status(Target("UHRADY.DBF")).permissions(), rights);
    // Gives the write right back, as some platforms refuse to delete a read-only file when the
    // folder is cleaned up.
    fs::permissions(Target("UHRADY.DBF"), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(FailuresTest, OldFileWithoutRecordsStillEmptiesOnOverwrite) {
    ASSERT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    // The file is still there but holds 0 records. Unlike a missing file, this is a valid source,
    // so overwriting replaces the 4 records of the first run with none.
    fs::resize_file(Old("USERS.DTA"), 0);
    EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    EXPECT_TRUE(ReadTable("UZIVATEL").empty());
    EXPECT_EQ(TableLines(), Converted(Cp("Probíhá import uživatelů ..."), 0, 0));
}

} // namespace

namespace {

// An index file that cannot be read cannot be kept up: found before anything is
// changed, named with the system's words, in a run and in a trial.
TEST_F(FailuresTest, UnreadableIndexIsNamedAndTheTableStaysAsItWas) {
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    // The first run saved the index file it found; no later run saves anything.
    auto backups = [this] {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(Target("ZALOHA")))
            if (!RunsProtocolOnly(entry.path())) names.insert(entry.path());
        return names;
    };
    const auto backupsBefore = backups();
    const auto before = TableFiles("EVIDENCE");
    const std::string why = platform::faults::ReadFaultText();
    for (const Way way : {Overwrite, Append}) {
        messages.clear();
        // Looked at before the table's files are saved, so no backup reads it.
        platform::faults::FailReadsOf("EVIDENCE.idx");
        EXPECT_FALSE(Run(TableId::Doklady, way, false));
        platform::faults::FailReadsOf({});
        EXPECT_EQ(TableFiles("EVIDENCE"), before);
        EXPECT_EQ(TableLines(), (std::vector<std::string>{
                                    Cp("Probíhá import vystavených dokladů ..."),
                                    Cp(" - index EVIDENCE.idx nelze přečíst, tabulka zůstala beze změny: ") + why}));
        EXPECT_EQ(messages, std::vector<std::string>{Cp("Indexový soubor ") + TargetShown("EVIDENCE.idx") +
                                                     Cp(" nelze přečíst: ") + why +
                                                     Cp(".\nTabulka zůstala beze změny.")});
    }
    EXPECT_EQ(backups(), backupsBefore);

    const platform::faults::ScopedReadFailure unreadable("EVIDENCE.idx");
    const TrialLines trial = TrialOf(MakeJob(Append, false), {TableId::Doklady});
    EXPECT_FALSE(trial.complete);
    EXPECT_NE(std::find(trial.lines.begin(), trial.lines.end(),
                        Cp(" - index EVIDENCE.idx nelze přečíst, tabulka zůstala beze změny: ") + why),
              trial.lines.end());
    EXPECT_EQ(TableFiles("EVIDENCE"), before);
}

} // namespace

namespace {

// A table refused for its structure is refused before its files are saved: no
// copy of it, no journal, is ever written into the backup folder.
struct StructureRefusal {
    const char* name;
    TableId id;
    const char* table;
    bool unreadableIndex;  // otherwise the target lacks fields
};

class RefusedBeforeSavingTest : public ConvertFixture, public ::testing::WithParamInterface<StructureRefusal> {};

TEST_P(RefusedBeforeSavingTest, WritesNothingIntoTheBackup) {
    const StructureRefusal& c = GetParam();
    if (c.unreadableIndex) {
        PutIndex(c.table, "CDOKL");
        ASSERT_TRUE(Run(c.id, Overwrite, false));
        platform::faults::FailReadsOf(std::string(c.table) + ".idx");
    } else {
        // A table with its first field alone.
        const std::string definitions = HostFile("users.def");
        std::ofstream(definitions) << "TABLE " << c.table << " 0x03\nUSERID C 15\n";
        const CommandResult made = RunCommand({KONVERZE_TEMPLATES_TOOL, definitions, HostFile("DATA")});
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }
    const auto before = TableFiles(c.table);
    std::vector<std::string> written;
    platform::testpoints::SetHook([&](platform::testpoints::Point, const std::string& path) {
        if (path.find("\\ZALOHA\\") != std::string::npos && path.find(std::string("\\") + c.table + ".") != std::string::npos)
            written.push_back(path);
    });
    const bool converted = Run(c.id, Append, false);
    platform::testpoints::ClearHook();
    platform::faults::FailReadsOf({});
    EXPECT_FALSE(converted);
    EXPECT_EQ(written, std::vector<std::string>{});
    EXPECT_EQ(TableFiles(c.table), before);
    EXPECT_EQ(messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Structures, RefusedBeforeSavingTest,
                         ::testing::Values(StructureRefusal{"MissingFields", TableId::Uzivatele, "UZIVATEL", false},
                                           StructureRefusal{"UnreadableIndex", TableId::Doklady, "EVIDENCE", true}),
                         [](const ::testing::TestParamInfo<StructureRefusal>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
