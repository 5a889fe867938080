// The agenda's history: what each run and each finished table leave in
// ZALOHA\PREVODY.txt, appends of records that are in their table already, a
// history that cannot be used, and an interrupted run resumed.
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConvertFixture.h"
#include "RunCommand.h"
#include "convert/History.h"
#include "convert/Run.h"
#include "platform/FailureInjection.h"
#include "platform/TestPoints.h"
#include "tests/common/LogLines.h"

namespace {

namespace fs = std::filesystem;
using convert::AddAgain;
using convert::HistoryState;
using convert::HistoryTable;
using convert::TableId;

// SHA-256 as a program of its own computes it.
std::string Sha256Sum(const std::string& hostPath) {
    const CommandResult sum = RunCommand({"/usr/bin/sha256sum", hostPath});
    EXPECT_EQ(sum.exitCode, 0) << sum.output;
    return sum.output.substr(0, 64);
}

std::string Bytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& hostPath, const std::string& bytes) {
    std::ofstream(hostPath, std::ios::binary) << bytes;
}

class HistoryTest : public ConvertFixture {
protected:
    void SetUp() override {
        ConvertFixture::SetUp();
        appendAgain = false;
    }

    convert::History History() const { return convert::ReadHistory(appDir + "DATA\\"); }
    std::string HistoryFile() const { return Target("ZALOHA/PREVODY.txt"); }

    std::vector<HistoryTable> LinesOf(const std::string& table) const {
        std::vector<HistoryTable> lines;
        for (const auto& entry : History().entries)
            if (!entry.isRun && entry.table.table == table) lines.push_back(entry.table);
        return lines;
    }

    // The record count of the table's header.
    int Records(const std::string& table) const {
        const std::string header = ReadHostFile("DATA/" + table + ".DBF").substr(4, 4);
        return static_cast<unsigned char>(header[0]) | static_cast<unsigned char>(header[1]) << 8 |
               static_cast<unsigned char>(header[2]) << 16;
    }

    bool RunTables(const std::set<TableId>& tables, Way way, const std::function<void(convert::Job&)>& change = {}) {
        convert::Job job = MakeJob(way, false);
        if (change) change(job);
        return convert::Run(job, tables, appDir + "import.log", reporter);
    }

    // The lines of the log that speak of the history.
    std::vector<std::string> HistoryLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : LogLines())
            if (line.find("PREVODY.txt") != std::string::npos) lines.push_back(line);
        return lines;
    }
};

std::string Sentence(const std::string& oldFile, const std::string& table, const HistoryTable& earlier) {
    return Cp("Záznamy ze souboru ") + oldFile + Cp(" už byly do tabulky ") + table +
           Cp(earlier.overwrite ? " převedeny (přepsáním) " : " přidány ") + earlier.finished +
           Cp(" (převod zahájený ") + earlier.runStart + ").";
}

TEST_F(HistoryTest, ThreeAppendsOfOneOldFileAddItsRecordsOnce) {
    ASSERT_TRUE(Run(TableId::Uzivatele, Append, false));
    const auto once = TableFiles("UZIVATEL");
    ASSERT_EQ(LinesOf("UZIVATEL").size(), 1u);
    const HistoryTable first = LinesOf("UZIVATEL")[0];
    const std::string sentence = Sentence("USERS.DTA", "UZIVATEL", first);
    for (int again = 1; again <= 2; ++again) {
        SCOPED_TRACE(again);
        EXPECT_FALSE(Run(TableId::Uzivatele, Append, false));
        EXPECT_EQ(TableFiles("UZIVATEL"), once);
        EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import uživatelů ..."),
                                                          " - " + sentence + Cp(" Tabulka zůstala beze změny.")}));
        EXPECT_EQ(LogLines().back().rfind(Cp("Import neúplný ")), 0u) << LogLines().back();
        EXPECT_EQ(reporter.addAgainQuestions.size(), static_cast<std::size_t>(again));
        EXPECT_EQ(reporter.addAgainQuestions.back(), sentence);
    }
    // The refused runs brought nothing, so the history has the first append alone.
    EXPECT_EQ(LinesOf("UZIVATEL").size(), 1u);
    EXPECT_EQ(Records("UZIVATEL"), 4);
    EXPECT_TRUE(messages.empty());
}

struct AnswerCase {
    const char* name;
    AddAgain answer;
    bool all;           // what the run gives
    int users;          // records of UZIVATEL after it
    bool addresses;     // ADRESY was converted
    const char* ended;  // the start of the run's last line
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class AnswerTest : public HistoryTest, public ::testing::WithParamInterface<AnswerCase> {};

// One question for the run, before any table; the answer holds for every table it named.
TEST_P(AnswerTest, DecidesForTheTablesItNamed) {
    const AnswerCase& c = GetParam();
    ASSERT_TRUE(Run(TableId::Uzivatele, Append, false));
    const auto users = TableFiles("UZIVATEL");
    reporter.addAgainAnswer = c.answer;
    EXPECT_EQ(RunTables({TableId::Adresy, TableId::Uzivatele}, Append), c.all);
    ASSERT_EQ(reporter.addAgainQuestions.size(), 1u);
    EXPECT_EQ(reporter.addAgainQuestions[0], Sentence("USERS.DTA", "UZIVATEL", LinesOf("UZIVATEL").at(0)));
    EXPECT_EQ(Records("UZIVATEL"), c.users);
    if (c.users == 4) {
        EXPECT_EQ(TableFiles("UZIVATEL"), users);
    }
    EXPECT_EQ(fs::exists(Target("ADRESY.DBF")), c.addresses);
    EXPECT_EQ(LogLines().back().rfind(Cp(c.ended), 0), 0u) << LogLines().back();
    EXPECT_EQ(LinesOf("UZIVATEL").size(), c.users == 8 ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTest,
    ::testing::Values(AnswerCase{"AddAgain", AddAgain::Yes, true, 8, true, "Import ukončen "},
                      AnswerCase{"OthersOnly", AddAgain::OthersOnly, false, 4, true, "Import neúplný "},
                      AnswerCase{"Cancel", AddAgain::Cancel, false, 4, false,
                                 "Import přerušen "}),
    [](const ::testing::TestParamInfo<AnswerCase>& c) { return std::string(c.param.name); });

// Since the table was last emptied: the emptying's own file counts, a file with
// other bytes is another file, the same bytes elsewhere are the same file, and a
// table that is gone holds nothing.
TEST_F(HistoryTest, RecordsCountSinceTheTableWasLastEmptied) {
    const std::string old = Old("USERS.DTA");
    const std::string original = Bytes(old);
    std::string other = original;
    other[10] = static_cast<char>(other[10] ^ 1);
    const struct Step {
        const char* what;
        Way way;
        const std::string* bytes;  // of USERS.DTA
        bool refused;
        int users;
        bool broughtByOverwrite = false;  // what the refusal names
    } steps[] = {
        {"first append", Append, &original, false, 4},
        {"overwrite", Overwrite, &original, false, 4},
        {"append after the overwrite of the same file", Append, &original, true, 4, true},
        {"another file appended", Append, &other, false, 8},
        {"overwrite from another file", Overwrite, &other, false, 4},
        {"append after it", Append, &original, false, 8},
        {"that one again", Append, &original, true, 8},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        WriteBytes(old, *step.bytes);
        reporter.addAgainQuestions.clear();
        EXPECT_EQ(Run(TableId::Uzivatele, step.way, false), !step.refused);
        EXPECT_EQ(reporter.addAgainQuestions.size(), step.refused ? 1u : 0u);
        EXPECT_EQ(Records("UZIVATEL"), step.users);
        // The question names the line that brought the records, the overwrite's own too.
        if (step.refused) {
            const HistoryTable earlier = LinesOf("UZIVATEL").back();
            EXPECT_EQ(earlier.overwrite, step.broughtByOverwrite);
            EXPECT_EQ(reporter.addAgainQuestions.at(0), Sentence("USERS.DTA", "UZIVATEL", earlier));
        }
    }

    // The same bytes in another folder are the same records.
    fs::create_directories(HostFile("KOPIE"));
    fs::copy_file(old, HostFile("KOPIE/USERS.DTA"));
    EXPECT_FALSE(RunTables({TableId::Uzivatele}, Append, [&](convert::Job& job) { job.SourceDir = appDir + "KOPIE\\"; }));
    EXPECT_EQ(Records("UZIVATEL"), 8);

    // A table that is gone holds none of them: it is made anew from its template.
    fs::remove(Target("UZIVATEL.DBF"));
    EXPECT_TRUE(Run(TableId::Uzivatele, Append, false));
    EXPECT_EQ(Records("UZIVATEL"), 4);
}

// Each line as a person reads it, with fingerprints that another program gives
// too: the old file's whole bytes (its tail shorter than a record included,
// across many blocks of reading) and the table's files after the run.
TEST_F(HistoryTest, LinesSayWhatArrivedFromWhichFile) {
    const CommandResult made = RunCommand({KONVERZE_GENDATA, HostFile("STARA"), "--scale", "1", "--seed", "1",
                                           "--history", "6000"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string movements = Old("HISTORY.DTA");
    WriteBytes(movements, Bytes(movements) + "tail");
    PutIndex("POHYBY", "POLOZKA");
    ASSERT_TRUE(RunTables({TableId::Pohyby, TableId::Uzivatele}, Overwrite, [](convert::Job& job) {
        job.leaveOutDeleted = true;
    }));

    const convert::History history = History();
    ASSERT_EQ(history.state, HistoryState::Usable);
    ASSERT_EQ(history.entries.size(), 3u);
    const convert::HistoryRun& run = history.entries[0].run;
    EXPECT_TRUE(history.entries[0].isRun);
    EXPECT_EQ(Cp("Import databáze ") + run.start, LogLines()[0]);
    EXPECT_EQ(run.backup.rfind("ZALOHA\\", 0), 0u) << run.backup;
    EXPECT_TRUE(run.overwrite);
    EXPECT_TRUE(run.leaveOutDeleted);
    EXPECT_EQ(run.agenda, appDir + "DATA\\");
    EXPECT_EQ(run.source, appDir + "STARA\\");
    EXPECT_EQ(run.tables, (std::vector<std::string>{"UZIVATEL", "POHYBY"}));

    const HistoryTable& pohyby = history.entries[2].table;
    EXPECT_EQ(pohyby.table, "POHYBY");
    EXPECT_EQ(pohyby.runStart, run.start);
    EXPECT_EQ(pohyby.backup, run.backup);
    EXPECT_EQ(pohyby.oldFile, "HISTORY.DTA");
    EXPECT_EQ(pohyby.oldSize, static_cast<std::int64_t>(fs::file_size(movements)));
    EXPECT_EQ(pohyby.oldFingerprint, Sha256Sum(movements));
    EXPECT_FALSE(pohyby.oldChanged.empty());
    EXPECT_EQ(pohyby.account.oldRecords, 6000);
    EXPECT_EQ(Cp(" - provedeno pro ") + std::to_string(pohyby.account.written) + Cp(" záznamů"),
              LogLines()[LogLines().size() - 6]);
    EXPECT_EQ(pohyby.account.written + pohyby.account.LeftOutTotal(), 6000);
    EXPECT_EQ(pohyby.tableFingerprint, "POHYBY.DBF:" + Sha256Sum(Target("POHYBY.DBF")) +
                                           " POHYBY.idx:" + Sha256Sum(Target("POHYBY.idx")));
    EXPECT_EQ(history.entries[1].table.oldFingerprint, Sha256Sum(Old("USERS.DTA")));

    // Windows-1250 text with CR LF ends, TAB between the items.
    const std::string text = Bytes(HistoryFile());
    EXPECT_EQ(text.rfind(Cp("Konverze dat - historie převodů\tverze 1\t"), 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_NE(text.find("\r\nprevod\t" + run.start + "\t" + run.backup + "\tprepsat\tvynechat\t"), std::string::npos);
}

// A table put back in the run, after its line was written (the flush before its
// commit failed): the line goes with it; the tables before it keep theirs.
TEST_F(HistoryTest, TablePutBackAfterItsLineTakesTheLineBack) {
    ASSERT_TRUE(Run(TableId::Adresy, Overwrite, false));
    // The history's write after the table's journal is the table's line.
    bool journaled = false, lineWritten = false;
    platform::testpoints::SetHook([&](platform::testpoints::Point point, const std::string& path) {
        if (point != platform::testpoints::Point::Flush) return;
        journaled = journaled || path.ends_with("\\UZIVATEL.jnl.part");
        lineWritten = lineWritten || (journaled && path.ends_with("\\PREVODY.txt.part"));
        if (lineWritten && path.ends_with("\\DATA\\UZIVATEL.DBF")) throw std::runtime_error("flush refused");
    });
    EXPECT_FALSE(RunTables({TableId::Adresy, TableId::Uzivatele}, Overwrite));
    platform::testpoints::ClearHook();
    EXPECT_TRUE(lineWritten);
    EXPECT_FALSE(fs::exists(Target("UZIVATEL.DBF")));
    EXPECT_TRUE(LinesOf("UZIVATEL").empty());
    EXPECT_EQ(LinesOf("ADRESY").size(), 2u);
}

struct UnusableCase {
    const char* name;
    std::function<void(const std::string& history)> make;
    const char* said;  // UTF-8: what the log line says after the path
    bool untouched;    // the file stays as it is; otherwise a new history is begun
};

void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

class UnusableHistoryTest : public HistoryTest, public ::testing::WithParamInterface<UnusableCase> {};

// The run converts all the same, and one line says why the history guards nothing.
TEST_P(UnusableHistoryTest, NeverStopsARun) {
    const UnusableCase& c = GetParam();
    // Two runs: the second leaves a backup in ZALOHA.
    appendAgain = true;
    ASSERT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    ASSERT_TRUE(Run(TableId::Uzivatele, Append, false));
    appendAgain = false;
    const std::string path = HistoryFile();
    c.make(path);
    const bool isFile = fs::is_regular_file(path);
    const std::string before = isFile ? Bytes(path) : "";

    EXPECT_TRUE(Run(TableId::Uzivatele, Append, false));
    EXPECT_EQ(Records("UZIVATEL"), 12);
    const auto said = HistoryLines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(TargetWin("ZALOHA\\PREVODY.txt") + Cp(c.said)), std::string::npos) << said[0];
    EXPECT_TRUE(messages.empty());
    platform::faults::FailReadsOf("");
    if (c.untouched) {
        EXPECT_EQ(fs::is_regular_file(path), isFile);
        if (isFile) {
            EXPECT_EQ(Bytes(path), before);
        }
    } else {
        // A new history, which guards the next run.
        EXPECT_EQ(LinesOf("UZIVATEL").size(), 1u);
        EXPECT_FALSE(Run(TableId::Uzivatele, Append, false));
    }
}

const std::string kNewer = "Konverze dat - historie p\xF8" "evod\xF9\tverze 2\tjinak\r\nnovy\tradek\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableHistoryTest,
    ::testing::Values(
        UnusableCase{"Missing", [](const std::string& p) { fs::remove(p); }, " chybí: dřívější převody nejsou známy",
                     false},
        UnusableCase{"Empty", [](const std::string& p) { WriteBytes(p, ""); }, " je prázdná: dřívější převody", false},
        UnusableCase{"Cut",
                     [](const std::string& p) {
                         const std::string text = Bytes(p);
                         WriteBytes(p, text.substr(0, text.size() - 30));
                     },
                     " nelze použít: řádek 7 není celým zápisem tohoto programu; ", true},
        UnusableCase{"Garbled",
                     [](const std::string& p) {
                         std::string text = Bytes(p);
                         for (std::size_t i = text.size() / 2; i < text.size() / 2 + 40; ++i) text[i] = '\0';
                         WriteBytes(p, text);
                     },
                     " nelze použít: řádek ", true},
        UnusableCase{"Foreign", [](const std::string& p) { WriteBytes(p, "Moje poznamky\r\n"); },
                     " nelze použít: není to historie převodů tohoto programu; ", true},
        UnusableCase{"Newer", [](const std::string& p) { WriteBytes(p, kNewer); },
                     " nelze použít: zapsal ji novější program, verze 2; ", true},
        UnusableCase{"Unreadable", [](const std::string&) { platform::faults::FailReadsOf("\\PREVODY.txt"); },
                     " nelze použít: ", true},
        UnusableCase{"FolderInItsPlace",
                     [](const std::string& p) {
                         fs::remove(p);
                         fs::create_directory(p);
                         WriteBytes(p + "/x", "x");
                     },
                     " nelze použít: ", true}),
    [](const ::testing::TestParamInfo<UnusableCase>& c) { return std::string(c.param.name); });

// A run that failed at its fourth table of seven: the next one asked to resume
// takes that run's choices and converts the four that remain, not the three that
// were converted.
TEST_F(HistoryTest, ResumeConvertsExactlyTheTablesThatRemain) {
    std::set<TableId> all;
    for (const auto& step : convert::RunOrder()) all.insert(step.id);
    platform::faults::FailWritesTo("\\DATA\\EVIDENCE_ARC.DBF");
    EXPECT_FALSE(RunTables(all, Overwrite, [](convert::Job& job) { job.leaveOutDeleted = true; }));
    platform::faults::Disarm();
    ASSERT_EQ(reporter.finished, (std::set<TableId>{TableId::Adresy, TableId::Uzivatele, TableId::Doklady}));
    std::map<std::string, std::map<std::string, std::string>> converted;
    for (const char* table : {"ADRESY", "UZIVATEL", "EVIDENCE"}) converted[table] = TableFiles(table);
    const std::string start = History().entries[0].run.start;

    reporter.finished.clear();
    // Asked with the other way and no table: the interrupted run's choices hold.
    EXPECT_TRUE(RunTables({}, Append, [](convert::Job& job) {
        job.resume = true;
        job.leaveOutDeleted = false;
    }));
    EXPECT_EQ(reporter.finished, (std::set<TableId>{TableId::DokladyArchiv, TableId::Pohyby, TableId::PohybyArchiv,
                                                    TableId::Uhrady}));
    for (const auto& [table, files] : converted) EXPECT_EQ(TableFiles(table), files) << table;
    const auto lines = LogLines();
    EXPECT_EQ(lines[2], Cp(" - pokračuje se v převodu zahájeném ") + start +
                            Cp(", zbývají tabulky EVIDENCE_ARC POHYBY POHYBY_ARC UHRADY (přepsat, vymazané vynechat)"));
    // Overwritten leaving the deleted records out, as that run would have.
    EXPECT_EQ(Records("EVIDENCE_ARC"), LinesOf("EVIDENCE_ARC").at(0).account.written);
    EXPECT_TRUE(LinesOf("EVIDENCE_ARC").at(0).overwrite);
    EXPECT_TRUE(LinesOf("EVIDENCE_ARC").at(0).leaveOutDeleted);

    // Nothing remains then.
    const auto before = TableFiles("UHRADY");
    EXPECT_TRUE(RunTables({}, Append, [](convert::Job& job) { job.resume = true; }));
    EXPECT_EQ(LogLines()[2], Cp(" - není v čem pokračovat: poslední převod agendy převedl všechny své tabulky"));
    EXPECT_EQ(LogLines().size(), 5u);
    EXPECT_EQ(TableFiles("UHRADY"), before);

    // And without a history there is nothing to go by.
    fs::remove(HistoryFile());
    EXPECT_FALSE(RunTables({}, Append, [](convert::Job& job) { job.resume = true; }));
    EXPECT_NE(LogLines().back().find(Cp(" - není v čem pokračovat: historie převodů agendy chybí nebo ji nelze použít")),
              std::string::npos)
        << LogLines().back();
}

} // namespace
