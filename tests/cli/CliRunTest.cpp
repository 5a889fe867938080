// konverze-cli end to end: a copy of the program beside the demo agenda, run as a
// script would run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "CliProgram.h"
#include "RunCommand.h"
#include "convert/History.h"
#include "tests/common/DemoAgenda.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Path.h"
#include "support/Text.h"
#include "tests/common/LogLines.h"
#include "tests/common/ProtocolCheck.h"
#include "tests/platform/TempFolder.h"
#include "tools/AgendaIndexes.h"

namespace fs = std::filesystem;

namespace {

// Windows' C library ends the lines of standard output and error with CR LF.
#ifdef _WIN32
constexpr const char* kLineEnd = "\r\n";
#else
constexpr const char* kLineEnd = "\n";
#endif

class CliRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder: the program beside the demo agenda.
        ASSERT_TRUE(MakeDemoAgenda(folder.Host()));
        PlaceCli(folder.Host());
    }

    CommandResult Cli(std::vector<std::string> args) const { return RunPlacedCli(folder.Host(), std::move(args)); }

    std::vector<std::string> LogLines(const std::string& name = "import.log") const {
        return SplitLogLines(folder.Read(name));
    }

    // A file in the program's folder that the option names for the run to write
    // afresh, and what is said after its path when it is refused (empty: the run
    // goes ahead and writes it).
    struct NamedFile {
        const char* file;
        std::string said;
    };
    // Refused before anything is touched (exit 2, `word` and the path in the
    // message), or written, starting with `start`.
    void ExpectRefusedOrWritten(const char* option, const std::string& word, const std::vector<NamedFile>& cases,
                                const std::string& start) const;

    testutil::TempFolder folder;
};

// Log lines as the console shows them, one per line.
std::string Console(const std::vector<std::string>& lines) {
    // The log is in Windows-1250 with its line ends already split off, while the console output is
    // UTF-8 with the platform's line end. This bridges the two, so that they can be compared as
    // whole texts.
    std::string text;
    for (const auto& line : lines) text += platform::Utf8FromCp1250(line) + kLineEnd;
    return text;
}

TEST_F(CliRunTest, DemoAgendaInBothWaysWithAndWithoutDeletedRecords) {
    struct Step {
        std::vector<std::string> args;
        std::vector<int> counts;  // in the run's order
    };
    const Step steps[] = {
        {{"--agenda", "1", "--overwrite", "all"}, {35, 8, 45, 28, 76, 39, 58}},
        {{"--agenda", "1", "--overwrite", "--keep-deleted", "all"}, {40, 8, 50, 30, 76, 39, 60}},
        // Their records once more: the history shows them in the tables already.
        {{"--agenda", "1", "--append", "--znovu", "uhrady", "adresy"}, {35, 58}},
    };
    for (const Step& step : steps) {
        const CommandResult result = Cli(step.args);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.errors, "");  // no terminal: no progress
        const auto lines = LogLines();
        EXPECT_EQ(result.output, Console(lines));
        std::vector<int> counts;
        const std::regex count(" - provedeno pro (\\d+) z\xE1znam\xF9");
        for (const auto& line : lines) {
            std::smatch m;
            if (std::regex_match(line, m, count)) counts.push_back(std::stoi(m[1]));
        }
        EXPECT_EQ(counts, step.counts);
        EXPECT_EQ(lines.back().rfind("Import ukon\xE8" "en ", 0), 0u) << lines.back();
    }
}

TEST_F(CliRunTest, TargetSourceTemplatesAndLogInHostOrWindowsForm) {
    fs::create_directories(folder.Host("NOVA"));
    const std::string stara = folder.Host("DATA").string();
    const CommandResult result = Cli({"--target", folder.Win("NOVA"), "--source", stara, "--templates",
                                      folder.Host("DEFAULT").string(), "--log", folder.Host("run.log").string(),
                                      "--overwrite", "uzivatele"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(fs::exists(folder.Host("NOVA/UZIVATEL.DBF")));
    // The header's two lines, the table's four, the protocol's, the footer's two.
    EXPECT_EQ(LogLines("run.log").size(), 9u);
    EXPECT_FALSE(fs::exists(folder.Host("import.log")));
}

// Status 2 stands for a command line that cannot be carried out, against 1 for a table that was
// not converted. The messages are only beginnings, as the rest may hold paths of the temporary
// folder.
TEST_F(CliRunTest, WrongUsageExitsWithTwoAndOneLine) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--agenda", "9", "--overwrite", "all"}, "agenda 9 není v seznamu "},
        {{"--target", "/nonexistent/x", "--overwrite", "all"}, "složka neexistuje: Z:\\nonexistent\\x\\ (--target)"},
        {{"--agenda", "1", "--source", "/nonexistent", "--overwrite", "all"}, "složka neexistuje: "},
        {{"--agenda", "1", "--overwrite", "nic"}, "neznámá tabulka nic"},
        {{"--agenda", "1", "all"}, "zvolte způsob převodu"},
    };
    for (const auto& c : cases) {
        const CommandResult result = Cli(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_NE(result.errors.find(std::string("konverze-cli: ") + c.message), std::string::npos) << result.errors;
        // Counting line feeds works for both line ends, as CR LF has one too.
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        EXPECT_EQ(result.output, "");
    }
    // Checked after all the cases: none of them may get as far as opening the log.
    EXPECT_FALSE(fs::exists(folder.Host("import.log")));
}

TEST_F(CliRunTest, TableNotConvertedExitsWithOneAndTheMessage) {
    fs::remove(folder.Host("DEFAULT/UHRADY.DBF"));
    const CommandResult result = Cli({"--agenda", "1", "--overwrite", "uhrady", "uzivatele"});
    EXPECT_EQ(result.exitCode, 1);
    // The box's second line (the table's file) and third (the reason, in the
    // system's words) follow on the same line.
    platform::File missing;
    const std::string why = missing.Open(folder.Win("DATA\\UHRADY.DBF"), platform::Access::Read,
                                         platform::Share::DenyNone).What();
    EXPECT_EQ(result.errors, "konverze-cli: Chyba inicializace TB " + ShownUtf8(folder.Win("DATA\\UHRADY.DBF")) +
                                 " otevření souboru UHRADY.DBF: " + platform::Utf8FromCp1250(why) + kLineEnd);
    const auto lines = LogLines();
    const std::string reasonLine = platform::Cp1250FromUtf8(" - důvod: otevření souboru UHRADY.DBF: ") + why;
    EXPECT_NE(std::find(lines.begin(), lines.end(), reasonLine), lines.end());
    EXPECT_TRUE(fs::exists(folder.Host("DATA/UZIVATEL.DBF")));
}

// What stops a table, or the whole run, is one line on standard error that names
// the file or folder the user knows and gives the system's words; the exit code is 1.
TEST_F(CliRunTest, RefusalsNameTheFileAndTheSystemsWords) {
    auto words = [](const platform::Result& failed) {
        EXPECT_FALSE(failed);
        return platform::Utf8FromCp1250(failed.What());
    };
    const std::string data = folder.Win("DATA") + "\\";
    const std::string shownData = ShownUtf8(data);
    const std::string asBefore = " Tabulka ADRESY je ve stavu před převodem, převod skončil.";
    const struct Case {
        const char* name;
        const char* way;
        std::function<std::string()> prepare;  // makes the case, gives the line expected after "konverze-cli: "
    } cases[] = {
        {"backup folder cannot be made", "--overwrite",
         [&] {
             std::ofstream(folder.Host("DATA/ZALOHA")) << "x";
             return "Převod do agendy " + shownData + " nelze spustit: složku " + ShownUtf8(data + "ZALOHA") +
                    " nelze vytvořit: " +
                    words(platform::CreateFolder(data + "ZALOHA\\"));
         }},
        {"memo file missing, append", "--append",
         [&] {
             fs::remove(folder.Host("DATA/ADRESY.DBT"));
             platform::File memo;
             return "Tabulku ADRESY se nepodařilo převést: Data pouze pro čtení! (otevření pro zápis ADRESY.dbt: " +
                    words(memo.Open(data + "ADRESY.DBT", platform::Access::Read, platform::Share::DenyNone)) + ")" +
                    asBefore;
         }},
        {"memo file missing, overwrite", "--overwrite",
         [&] {
             fs::remove(folder.Host("DATA/ADRESY.DBT"));
             platform::File memo;
             return "Tabulku ADRESY se nepodařilo převést: otevření pro zápis ADRESY.dbt: " +
                    words(memo.Open(data + "ADRESY.DBT", platform::Access::Read, platform::Share::DenyNone)) +
                    asBefore;
         }},
        // The template's memo file is copied under a temporary name, taken here by a folder.
        {"template copy", "--overwrite",
         [&] {
             fs::remove(folder.Host("DATA/ADRESY.DBF"));
             fs::remove(folder.Host("DATA/ADRESY.DBT"));
             fs::create_directory(folder.Host("DATA/ADRESY.DBT.part"));
             return "Tabulku ADRESY se nepodařilo převést: kopírování šablony do ADRESY.DBT: " +
                    words(platform::CreateEmptyFileAt(data + "ADRESY.DBT.part")) + asBefore;
         }},
    };
    // The address book made anew from its template, without backups.
    auto fresh = [this] {
        for (const char* name : {"DATA/ADRESY.DBF", "DATA/ADRESY.DBT", "DATA/ZALOHA", "DATA/ADRESY.DBT.part"})
            fs::remove_all(folder.Host(name));
        EXPECT_EQ(Cli({"--agenda", "1", "--overwrite", "adresy"}).exitCode, 0);
        fs::remove_all(folder.Host("DATA/ZALOHA"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const std::string expected = c.prepare();
        const CommandResult result = Cli({"--agenda", "1", c.way, "adresy"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.errors, "konverze-cli: " + expected + kLineEnd);
    }
    // A table that another program holds (here without sharing) is left alone
    // before anything is saved, in either way: the box names the file as the host shows it.
    for (const char* way : {"--append", "--overwrite"}) {
        SCOPED_TRACE(way);
        fresh();
        const auto before = folder.Read("DATA/ADRESY.DBF");
        platform::File holder;
        ASSERT_TRUE(holder.Open(data + "ADRESY.DBF", platform::Access::ReadWrite, platform::Share::Exclusive));
        platform::File other;
        const std::string held =
            words(other.Open(data + "ADRESY.DBF", platform::Access::ReadWrite, platform::Share::Exclusive));
        const CommandResult result = Cli({"--agenda", "1", way, "adresy"});
        EXPECT_TRUE(holder.Close());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.errors, "konverze-cli: Soubor " + ShownUtf8(data + "ADRESY.DBF") +
                                     " má otevřený jiný program (" + held +
                                     "). Tabulka ADRESY zůstala beze změny. Zavřete ji v tom programu a spusťte "
                                     "převod znovu." + kLineEnd);
        EXPECT_TRUE(folder.Read("DATA/ADRESY.DBF") == before);
        // The run's line in the agenda's history and its protocol at most: no backup was made.
        if (fs::exists(folder.Host("DATA/ZALOHA"))) {
            for (const auto& entry : fs::recursive_directory_iterator(folder.Host("DATA/ZALOHA"))) {
                if (entry.is_directory()) continue;
                EXPECT_TRUE(entry.path().filename() == "PREVODY.txt" || entry.path().filename() == "PROTOKOL.html")
                    << entry.path();
            }
        }
    }
}

// Whatever key the address book's index file holds, the table converts: the items
// naming a character, date or number field (FIRMA C 15, NAZEV C 100, ICO C 10,
// LASTO D 8) make the entries; a key that names none leaves no index file, which
// the log says.
TEST_F(CliRunTest, AddressBookWithAnyReadableIndexKey) {
    const struct {
        std::string bytes;
        int entryLength;  // 0: no index file afterwards
    } cases[] = {
        {gendata::IndexHeader("firma,\tX:NAZEV ,SPOJ,Y: ICO,,LASTO"), 1 + 15 + 100 + 8},
        {gendata::IndexHeader("X: NAZEV,ICO"), 1 + 10},
        {gendata::IndexHeader("NEEXISTUJE,ICO"), 1 + 10},
        {gendata::IndexHeader("FADR,NAZEV"), 1 + 100},
        {gendata::IndexHeader("NAZEV,"), 1 + 100},
        {gendata::IndexHeader("SPOJ,NEEXISTUJE"), 0},
        {std::string(121, '\0'), 0},
        {"", 0},
    };
    const std::string removed = platform::Cp1250FromUtf8(
        " - index ADRESY.idx: klíč indexu neuvádí žádné pole, podle kterého lze řadit; soubor indexu byl odstraněn");
    for (const auto& c : cases) {
        const std::string key = c.bytes.substr(0, c.bytes.find('\0'));
        SCOPED_TRACE(key);
        std::ofstream(folder.Host("DATA/ADRESY.idx"), std::ios::binary | std::ios::trunc) << c.bytes;
        const CommandResult result = Cli({"--agenda", "1", "--overwrite", "adresy"});
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        const auto lines = LogLines();
        EXPECT_EQ(std::find(lines.begin(), lines.end(), removed) != lines.end(), c.entryLength == 0);
        if (c.entryLength == 0) {
            EXPECT_FALSE(fs::exists(folder.Host("DATA/ADRESY.idx")));
            continue;
        }
        const std::string index = folder.Read("DATA/ADRESY.idx");
        EXPECT_EQ(index.substr(0, 121), gendata::IndexHeader(key));
        EXPECT_EQ(index.size(), 121u + 35u * static_cast<std::size_t>(c.entryLength));
    }
}

TEST_F(CliRunTest, OutputClosedEarlyStopsNothing) {
    ChildProcess cli({(folder.Host() / kCliName).string(), "--agenda", "1", "--overwrite", "all"},
                     ChildProcess::ErrorOutput::Apart);
    ASSERT_TRUE(cli.Started());
    std::string first;
    ASSERT_TRUE(cli.ReadLine(first));
    cli.CloseOutput();
    EXPECT_EQ(cli.Wait(), 0) << cli.Errors();
    const auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("Import ukon\xE8" "en ", 0), 0u) << lines.back();
}

#ifndef _WIN32
// Output and error that take no byte (a full device): the run goes on to its end
// all the same, its log whole, and a table's message that could not be shown
// still makes the exit code 1.
TEST_F(CliRunTest, OutputThatCannotBeWrittenStopsNothing) {
    fs::remove(folder.Host("DEFAULT/UHRADY.DBF"));
    const CommandResult result = RunCommand({"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full 2>/dev/full",
                                             (folder.Host() / kCliName).string(), "--agenda", "1", "--overwrite", "all"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind(" - provedeno pro ", 0) == 0; }),
              6);
    EXPECT_EQ(lines.back().rfind(platform::Cp1250FromUtf8("Import neúplný "), 0), 0u) << lines.back();
}
#endif

TEST_F(CliRunTest, HelpAndVersion) {
    const CommandResult help = Cli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("konverze-cli --agenda 1 --overwrite all"), std::string::npos);
    const CommandResult version = Cli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string("konverze-cli ") + KONVERZE_VERSION + kLineEnd);
}

} // namespace

namespace {

// Every file under the folder, by its path, with its bytes.
std::map<std::string, std::string> Snapshot(const testutil::TempFolder& folder) {
    // Folders are entered too, with a fixed text for content, so even a new empty folder makes two
    // snapshots differ. The map sorts by path, which makes the order of the directory walk
    // irrelevant.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Host())) {
        const std::string path = fs::relative(entry.path(), folder.Host()).generic_string();
        files[path] = entry.is_regular_file() ? folder.Read(path) : "folder";
    }
    return files;
}

// What standard output says of the tables, in order: each under-way line, the
// records written (or that would be) and the account line.
std::vector<std::string> TableFacts(const std::string& output) {
    // A real run and a trial word this line differently, so only the number is captured; that lets
    // the facts of both be compared directly.
    const std::regex written(" - (?:provedeno pro|zapsalo by se) (\\d+) záznamů");
    std::vector<std::string> facts;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = output.substr(start, end - start);
        // On Windows the line still ends in CR here, and regex_match, which must cover the whole
        // line, would fail on it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, written))
            facts.push_back(m[1]);
        else if (line.rfind("Probíhá import ", 0) == 0 || line.rfind(" - ve starém souboru ", 0) == 0)
            facts.push_back(line);
    }
    return facts;
}

TEST_F(CliRunTest, TrialRunChangesNothingAndReportsWhatTheRunThenDoes) {
    const struct {
        std::vector<std::string> trial;
        std::vector<std::string> run;
        std::size_t tables;
    } steps[] = {
        {{"--agenda", "1", "--overwrite", "--zkouska", "all"}, {"--agenda", "1", "--overwrite", "all"}, 7},
        {{"--dry-run", "--agenda", "1", "--append", "--keep-deleted", "--again", "uhrady", "adresy"},
         {"--agenda", "1", "--append", "--keep-deleted", "--again", "uhrady", "adresy"}, 2},
    };
    for (const auto& step : steps) {
        const auto before = Snapshot(folder);
        const CommandResult trial = Cli(step.trial);
        EXPECT_EQ(trial.exitCode, 0) << trial.errors;
        EXPECT_EQ(trial.errors, "");
        EXPECT_EQ(Snapshot(folder), before);  // no log, no backup, no template copy
        EXPECT_EQ(trial.output.rfind(std::string("Zkouška převodu - nic se nemění") + kLineEnd, 0), 0u) << trial.output;

        const CommandResult run = Cli(step.run);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        const auto facts = TableFacts(trial.output);
        EXPECT_EQ(facts.size(), 3 * step.tables);
        EXPECT_EQ(facts, TableFacts(run.output));
    }

    // A table that a run would not convert: exit 1, and still nothing written.
    fs::rename(folder.Host("DATA/USERS.DTA"), folder.Host("USERS.DTA"));
    const auto before = Snapshot(folder);
    const CommandResult refused = Cli({"--agenda", "1", "--append", "--zkouska", "uzivatele"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find(" - soubor USERS.DTA nebyl nalezen, tabulka zůstala beze změny"), std::string::npos)
        << refused.output;
    EXPECT_EQ(Snapshot(folder), before);
}

// A file where the agenda's ZALOHA\ would be: the run cannot start, and a trial
// says so in the run's words.
TEST_F(CliRunTest, TrialFindsThatTheBackupFolderCannotBeMade) {
    folder.Write("DATA/ZALOHA", "x");
    const std::string data = folder.Win("DATA") + "\\";
    const std::string why = "Převod do agendy " + ShownUtf8(data) + " nelze spustit: složku " +
                            ShownUtf8(data + "ZALOHA") + " nelze vytvořit: " +
                            platform::Utf8FromCp1250(platform::CreateFolder(data + "ZALOHA\\").What());
    const auto before = Snapshot(folder);
    const CommandResult trial = Cli({"--agenda", "1", "--overwrite", "--zkouska", "uzivatele"});
    EXPECT_EQ(trial.exitCode, 1);
    EXPECT_NE(trial.output.find(" - převod by nezačal: " + why + kLineEnd), std::string::npos) << trial.output;
    EXPECT_NE(trial.output.find("Zkouška ukončena - nepřevedené tabulky: 1"), std::string::npos) << trial.output;
    EXPECT_EQ(Snapshot(folder), before);
    const CommandResult run = Cli({"--agenda", "1", "--overwrite", "uzivatele"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "konverze-cli: " + why + kLineEnd);
}

// A log that cannot be started fresh: one line on standard error naming the file
// and the system's words, exit 1, and nothing changed in the folder, not even the
// log.
TEST_F(CliRunTest, LogThatCannotBeStartedFreshExitsWithOneAndChangesNothing) {
    const std::string log = folder.Win("import.log");
    const std::string elsewhere = folder.Win("CHYBI\\run.log");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::function<void()> prepare;
        std::string path;
        // The system's words, asked in the same state as the run meets it.
        std::function<std::string()> reason;
    } cases[] = {
        {"--log into a missing folder", {"--log", elsewhere}, [] {}, elsewhere,
         [&] { return platform::CreateEmptyFileAt(elsewhere).What(); }},
        {"import.log held open", {}, [&] { folder.Write("import.log", "earlier run\r\n"); }, log,
         [&] { return platform::DeleteFile(log).What(); }},
        {"a folder in import.log's place", {}, [&] { fs::create_directories(folder.Host("import.log")); }, log,
         [&] { return platform::DeleteFile(log).What(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.Host("import.log"));
        c.prepare();
        platform::File holder;
        if (fs::is_regular_file(folder.Host("import.log"))) {
            ASSERT_TRUE(holder.Open(log, platform::Access::Read, platform::Share::DenyNone));
        }
        const std::string reason = c.reason();
        ASSERT_FALSE(reason.empty());
        const auto before = Snapshot(folder);
        std::vector<std::string> args{"--agenda", "1", "--overwrite", "all"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CommandResult result = Cli(args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.errors, "konverze-cli: Protokol převodu " + ShownUtf8(c.path) +
                                     " nelze založit znovu: " + platform::Utf8FromCp1250(reason) +
                                     ". Převod nezačal, žádná tabulka se nezměnila." + kLineEnd);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(Snapshot(folder), before);
    }
}

void CliRunTest::ExpectRefusedOrWritten(const char* option, const std::string& word, const std::vector<NamedFile>& cases,
                                        const std::string& start) const {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = folder.Win(c.file);
        const auto before = Snapshot(folder);
        const CommandResult result = Cli({"--agenda", "1", "--overwrite", option, file, "uzivatele"});
        if (c.said.empty()) {
            EXPECT_EQ(result.exitCode, 0) << result.errors;
            EXPECT_EQ(folder.Read(c.file).rfind(start, 0), 0u);
            continue;
        }
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.errors, "konverze-cli: " + word + ShownUtf8(file) + c.said +
                                     " Převod nezačal, žádná tabulka se nezměnila." + kLineEnd);
        EXPECT_EQ(result.output, "");
        // A trial of that run is refused so too: the run it tries would not start.
        const CommandResult trial = Cli({"--agenda", "1", "--overwrite", "--zkouska", option, file, "uzivatele"});
        EXPECT_EQ(trial.exitCode, 2);
        EXPECT_EQ(trial.errors, result.errors);
        EXPECT_EQ(Snapshot(folder), before);
    }
}

// A --log that would destroy a file is refused before anything is touched: one
// that is no log of this program (its first line), and the place of an old file, a
// table's file or a template, however the path is spelled. A log of this program,
// and an empty file, are started afresh.
TEST_F(CliRunTest, LogThatWouldDestroyAFileIsRefused) {
    const std::string notALog = " není protokolem tohoto programu (jeho první řádek nezačíná „Import databáze“), a proto "
                                "jej převod nepřepíše. Zadejte jiný soubor.";
    const std::vector<NamedFile> cases{
        {"DATA\\NADRESY.DTA", " by přepsal starý soubor NADRESY.DTA."},
        {"data\\nadresy.dta", " by přepsal starý soubor NADRESY.DTA."},
        {"DATA\\HISTORY.arc", " by přepsal starý soubor HISTORY.arc."},
        {"DATA\\NADRESY.idx", " by přepsal starý soubor NADRESY.idx."},
        {"DATA\\ADRESY.DBF", " by přepsal soubor tabulky ADRESY.DBF."},
        {"data\\POHYBY_ARC.dbt", " by přepsal soubor tabulky POHYBY_ARC.DBT."},
        {"DATA\\UZIVATEL.DBF.part", " by přepsal soubor tabulky UZIVATEL.DBF.part."},
        {"DEFAULT\\EVIDENCE.DBT", " by přepsal šablonu EVIDENCE.DBT."},
        {"zavody.ini", notALog},
        {"notes.txt", notALog},
        {"earlier.log", ""},
        {"empty.log", ""},
    };
    folder.Write("earlier.log", platform::Cp1250FromUtf8("Import databáze 1.2.2026 8:00:00\r\n================\r\n"));
    folder.Write("empty.log", "");
    folder.Write("notes.txt", "\r\nmy notes\r\n");
    ExpectRefusedOrWritten("--log", "Protokol převodu ", cases, platform::Cp1250FromUtf8("Import databáze "));
}

// The run's protocol lies in its backup folder and the log's last lines name it,
// and its copy where --protokol (--protocol) says: the same page, which names the
// computer and the user as the system does.
TEST_F(CliRunTest, ProtocolBesideTheBackupsAndItsCopyWhereAsked) {
    const std::string named = platform::Cp1250FromUtf8("Předávací protokol: ");
    const std::string copied = platform::Cp1250FromUtf8("Kopie předávacího protokolu: ");
    for (const char* option : {"--protokol", "--protocol"}) {
        SCOPED_TRACE(option);
        const std::string copy = folder.Win("kopie.html");
        const CommandResult result = Cli({"--agenda", "1", "--overwrite", option, copy, "all"});
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        const auto lines = LogLines();
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(result.output, Console(lines));
        const std::string& line = lines[lines.size() - 4];
        ASSERT_EQ(line.rfind(named, 0), 0u) << line;
        EXPECT_NE(line.find(platform::ShownPath(folder.Win("DATA\\ZALOHA\\"))), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with("PROTOKOL.html")) << line;
        EXPECT_EQ(lines[lines.size() - 3], copied + platform::ShownPath(copy));
        const fs::path page = ProtocolNamedIn(lines);
        std::ifstream in(page, std::ios::binary);
        const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(folder.Read("kopie.html"), html);
        EXPECT_NE(html.find("<tr><th>Agenda</th><td>1 TARVEX s.r.o. – hlavní účetní agenda</td></tr>"),
                  std::string::npos);
        for (const char* fact : {"<tr><th>Počítač</th><td>", "<tr><th>Uživatel</th><td>"}) {
            const std::size_t at = html.find(fact);
            ASSERT_NE(at, std::string::npos) << fact;
            const std::string value = html.substr(at + std::strlen(fact), html.find("</td>", at) - at - std::strlen(fact));
            EXPECT_FALSE(value.empty() || value == "nezjištěn") << fact << value;
        }
        fs::remove(folder.Host("kopie.html"));
    }
}

// A copy of the protocol that would destroy a file is refused before anything is
// touched, as a log would be, and so is one in the run's log's place; an earlier
// protocol of this program, an empty file and a new one are written.
TEST_F(CliRunTest, ProtocolCopyThatWouldDestroyAFileIsRefused) {
    const std::vector<NamedFile> cases{
        {"DATA\\HISTORY.DTA", " by přepsal starý soubor HISTORY.DTA."},
        {"data\\adresy.dbf", " by přepsal soubor tabulky ADRESY.DBF."},
        {"DEFAULT\\UHRADY.DBF", " by přepsal šablonu UHRADY.DBF."},
        {"IMPORT.LOG", " by přepsal protokol převodu " + ShownUtf8(folder.Win("import.log")) + "."},
        {"zavody.ini", " není předávacím protokolem tohoto programu (nezačíná jeho hlavičkou), a proto jej převod "
                       "nepřepíše. Zadejte jiný soubor."},
        {"earlier.html", ""},
        {"empty.html", ""},
        {"new.html", ""},
    };
    folder.Write("earlier.html", "<!DOCTYPE html><!-- Konverze dat: PROTOKOL.html -->\n<html lang=\"cs\"></html>\n");
    folder.Write("empty.html", "");
    ExpectRefusedOrWritten("--protokol", "Předávací protokol ", cases,
                           "<!DOCTYPE html><!-- Konverze dat: PROTOKOL.html -->\n<html lang=\"cs\">\n<head>");
}

// The agenda's folder may not be the templates' folder, however either is named:
// the templates would take the agenda's records, and every later agenda with them.
TEST_F(CliRunTest, TargetThatIsTheTemplatesFolderIsRefused) {
    const auto before = Snapshot(folder);
    const std::string why = " je složkou šablon: převod by do šablon zapsal data agendy a každá další agenda by z nich "
                            "začínala. Zvolte jinou složku agendy nebo jinou složku šablon. Převod nezačal, žádná "
                            "tabulka se nezměnila." + std::string(kLineEnd);
    for (const char* target : {"DEFAULT", "default", "DATA\\..\\DEFAULT\\"}) {
        SCOPED_TRACE(target);
        const CommandResult result =
            Cli({"--target", folder.Win(target), "--source", folder.Win("DATA"), "--overwrite", "all"});
        EXPECT_EQ(result.exitCode, 1);
        // The folder as the command line made it whole (Windows leaves out "..\").
        EXPECT_EQ(result.errors.rfind("konverze-cli: Složka agendy ", 0), 0u) << result.errors;
        ASSERT_GE(result.errors.size(), why.size());
        EXPECT_EQ(result.errors.substr(result.errors.size() - why.size()), why);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(Snapshot(folder), before);
    }
    const CommandResult plain = Cli({"--target", folder.Win("DEFAULT"), "--overwrite", "all"});
    EXPECT_EQ(plain.errors, "konverze-cli: Složka agendy " +
                                ShownUtf8(folder.Win("DEFAULT\\")) + why);
}

// A table's path longer than the table takes: the box's lines and the reason, and
// nothing made for the table.
TEST_F(CliRunTest, TablePathLongerThanATableTakes) {
    const std::string target = folder.MakeFolderOfLength(244);
    const std::string users = folder.Win(target) + "\\UZIVATEL.DBF";
    ASSERT_EQ(users.size(), 256u);
    const CommandResult result = Cli({"--target", folder.Win(target), "--source", folder.Win("DATA"), "--overwrite",
                                      "uzivatele"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "konverze-cli: Chyba inicializace TB " + ShownUtf8(users) +
                                 " otevření souboru UZIVATEL.DBF: cesta k souboru je delší, než tabulka dovoluje "
                                 "(256 znaků, nejvýš 255)" + kLineEnd);
    // The run's line in the agenda's history and its protocol at most.
    for (const std::string& file : FilesUnder(folder.Win(target) + "\\"))
        EXPECT_TRUE(file == "ZALOHA\\PREVODY.txt" || file.ends_with("\\PROTOKOL.html")) << file;
}

// A name whose characters Windows-1250 lacks names no folder the program can
// reach: said as such, with the '?' that stands for them, and where it was given.
TEST_F(CliRunTest, NamesThatWindows1250CannotHold) {
    const std::string japanese = "日本";
    fs::create_directories(folder.Host(japanese));
    const std::string host = testutil::Utf8(folder.Host(japanese));
    // As the program takes it: the characters it lacks are '?'.
    const std::string shown = platform::Utf8FromCp1250(platform::Cp1250FromUtf8(host));
    const std::string why = "konverze-cli: název obsahuje znaky, které program nemůže zapsat v kódování Windows-1250 "
                            "(zde místo nich stojí ?): ";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--target", host, "--overwrite", "all"}, why + shown + " (--target)"},
        {{"--target=" + host, "--overwrite", "all"}, why + shown + " (--target)"},
        {{"--agenda", "1", "--source", host, "--overwrite", "all"}, why + shown + " (--source)"},
        {{"--agenda", "1", "--log", host + "/run.log", "--overwrite", "all"}, why + shown + "/run.log (--log)"},
        {{"--agenda", "1", "--overwrite", japanese}, why + "??"},
    };
    const auto before = Snapshot(folder);
    for (const auto& c : cases) {
        const CommandResult result = Cli(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.error;
        EXPECT_EQ(result.errors, c.error + " (nápověda: konverze-cli --help)" + kLineEnd);
    }
    EXPECT_EQ(Snapshot(folder), before);

    // The program in such a folder finds nothing beside itself; given everything
    // it would take from there, it converts.
    fs::copy_file(folder.Host(kCliName.string()), folder.Host(japanese) / kCliName);
    const auto inJapanese = [&](std::vector<std::string> args) {
        args.insert(args.begin(), testutil::Utf8(folder.Host(japanese) / kCliName));
        return RunCommandSplit(args);
    };
    CommandResult result = inJapanese({"--agenda", "1", "--overwrite", "all"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "konverze-cli: Složka programu " + ShownUtf8(folder.Win(japanese) + "\\") +
                                 " má v názvu znaky, které program nemůže zapsat v kódování Windows-1250 (zde místo "
                                 "nich stojí ?), a proto v ní nenajde seznam agend zavody.ini, šablony DEFAULT ani "
                                 "protokol import.log. Přesuňte program do složky, v jejímž názvu takové znaky nejsou." +
                                 kLineEnd);
    result = inJapanese({"--target", folder.Win("DATA"), "--templates", folder.Win("DEFAULT"), "--log",
                         folder.Win("run.log"), "--overwrite", "uzivatele"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(LogLines("run.log").size(), 9u);
}

std::string Cp1250Of(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }

// A script that retries: the same old file appended again and again brings its
// records once; --znovu adds them all the same, an overwrite is never refused, and
// a trial says what the run would do.
TEST_F(CliRunTest, AppendsOfRecordsAlreadyThereAreRefusedUnlessAskedAgain) {
    const auto records = [&] {
        const std::string header = folder.Read("DATA/UZIVATEL.DBF").substr(4, 4);
        return static_cast<unsigned char>(header[0]) | static_cast<unsigned char>(header[1]) << 8;
    };
    const auto refusal = [&] {
        const convert::History history = convert::ReadHistory(folder.Win("DATA") + "\\");
        const convert::HistoryTable& earlier = history.entries.back().table;
        return platform::Utf8FromCp1250(Cp1250Of("Záznamy ze souboru USERS.DTA už byly do tabulky UZIVATEL ") +
                                        Cp1250Of(earlier.overwrite ? "převedeny (přepsáním) " : "přidány ") +
                                        earlier.finished + Cp1250Of(" (převod zahájený ") + earlier.runStart + ").");
    };
    const struct {
        std::vector<std::string> args;
        int exitCode;
        int records;
    } steps[] = {
        {{"--append", "uzivatele"}, 0, 8},
        {{"--append", "uzivatele"}, 1, 8},
        {{"--append", "uzivatele"}, 1, 8},
        {{"--append", "--znovu", "uzivatele"}, 0, 16},
        {{"--overwrite", "uzivatele"}, 0, 8},
        {{"--append", "uzivatele"}, 1, 8},
    };
    for (const auto& step : steps) {
        std::vector<std::string> args{"--agenda", "1"};
        args.insert(args.end(), step.args.begin(), step.args.end());
        const std::string expected = step.exitCode == 0 ? "" : refusal();
        const CommandResult result = Cli(args);
        EXPECT_EQ(result.exitCode, step.exitCode) << result.errors;
        EXPECT_EQ(records(), step.records);
        if (step.exitCode == 0) continue;
        EXPECT_EQ(result.errors, "konverze-cli: " + expected +
                                     " Tabulky zůstaly beze změny; znovu je přidá volba --znovu (--again)." + kLineEnd);
        const auto lines = LogLines();
        EXPECT_EQ(lines[3], Cp1250Of(" - ") + platform::Cp1250FromUtf8(expected) + Cp1250Of(" Tabulka zůstala beze změny."));
        EXPECT_EQ(lines.back().rfind(Cp1250Of("Import neúplný "), 0), 0u) << lines.back();
    }

    const std::string expected = refusal();
    const CommandResult trial = Cli({"--agenda", "1", "--append", "--zkouska", "uzivatele"});
    EXPECT_EQ(trial.exitCode, 1);
    EXPECT_NE(trial.output.find(" - " + expected + " Tabulka by zůstala beze změny." + kLineEnd), std::string::npos)
        << trial.output;
    EXPECT_EQ(records(), 8);
}

// A history that cannot be used never stops a run: the run converts, and one line
// of the log (and of the output) says why the history guards nothing.
TEST_F(CliRunTest, HistoryThatCannotBeUsedIsSaidOnceAndStopsNothing) {
    const std::string path = folder.Win("DATA\\ZALOHA\\PREVODY.txt");
    const auto write = [&](const std::string& bytes) { folder.Write("DATA/ZALOHA/PREVODY.txt", bytes); };
    const struct {
        const char* name;
        std::function<void()> make;
        const char* said;  // after the history's path
    } cases[] = {
        {"missing", [&] { fs::remove(folder.Host("DATA/ZALOHA/PREVODY.txt")); }, " chybí: dřívější převody nejsou známy"},
        {"empty", [&] { write(""); }, " je prázdná: dřívější převody nejsou známy"},
        {"cut", [&] {
             const std::string text = folder.Read("DATA/ZALOHA/PREVODY.txt");
             write(text.substr(0, text.size() - 30));
         }, " nelze použít: řádek "},
        {"garbled", [&] {
             std::string text = folder.Read("DATA/ZALOHA/PREVODY.txt");
             for (std::size_t i = text.size() / 2; i < text.size() / 2 + 40; ++i) text[i] = '\0';
             write(text);
         }, " nelze použít: řádek "},
        {"newer", [&] { write(Cp1250Of("Konverze dat - historie převodů\tverze 2\tjinak\r\nnovy\tradek\r\n")); },
         " nelze použít: zapsal ji novější program, verze 2; "},
        {"unreadable", [&] {
             fs::remove(folder.Host("DATA/ZALOHA/PREVODY.txt"));
             fs::create_directories(folder.Host("DATA/ZALOHA/PREVODY.txt/x"));
         }, " nelze použít: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.Host("DATA/ZALOHA"));
        // Two runs: the second leaves a backup beside the history.
        for (int run = 0; run < 2; ++run) ASSERT_EQ(Cli({"--agenda", "1", "--overwrite", "uzivatele"}).exitCode, 0);
        c.make();
        const CommandResult result = Cli({"--agenda", "1", "--overwrite", "uzivatele", "uhrady"});
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        std::vector<std::string> said;
        for (const std::string& line : LogLines())
            if (line.find("PREVODY.txt") != std::string::npos) said.push_back(line);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(path + Cp1250Of(c.said)), std::string::npos) << said[0];
        EXPECT_NE(result.output.find(platform::Utf8FromCp1250(said[0]) + kLineEnd), std::string::npos);
        EXPECT_EQ(LogLines().back().rfind(Cp1250Of("Import ukončen "), 0), 0u) << LogLines().back();
    }
}

// Nothing to resume: said, and nothing changes.
TEST_F(CliRunTest, ResumeAfterACompleteRunHasNothingToDo) {
    ASSERT_EQ(Cli({"--agenda", "1", "--overwrite", "uzivatele"}).exitCode, 0);
    const std::string table = folder.Read("DATA/UZIVATEL.DBF");
    const CommandResult result = Cli({"--agenda", "1", "--pokracovat"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.output.find("není v čem pokračovat: poslední převod agendy převedl všechny své tabulky"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(folder.Read("DATA/UZIVATEL.DBF"), table);
}

} // namespace
