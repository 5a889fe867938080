// A run that dies in the middle of a table, and two runs at once on one agenda.
// The run is a real conversion in a process of its own (konverze_run_child),
// stopped at a chosen place where it changes the disk and killed there as the
// system kills a process (SIGKILL; TerminateProcess on Windows); the next run,
// konverze-cli on another table, must find every table complete or byte for byte
// as before and say which one it put back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CliProgram.h"
#include "RunCommand.h"
#include "convert/History.h"
#include "convert/Tables.h"
#include "platform/Sha256.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "tests/common/DemoAgenda.h"
#include "tests/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The documents: memo and index files, an index rebuilt after the records. With
// this many old documents the records go out in several writes.
const std::vector<std::string> kLargerAgenda{"--headers", "6000"};
const char* const kTables[] = {"ADRESY", "UZIVATEL", "EVIDENCE", "EVIDENCE_ARC", "POHYBY", "POHYBY_ARC", "UHRADY"};

std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }

// Every file of the agenda but the backups, by name; a table's header date
// (bytes 1 to 3 of a .DBF) masked, since a run on another day writes another.
using Files = std::map<std::string, std::string>;

class KilledRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeDemoAgenda(folder.Host(), kLargerAgenda));
        fs::copy_file(KONVERZE_CLI, folder.Host() / kCliName);
    }

    CommandResult Cli(std::vector<std::string> args) const {
        args.insert(args.begin(), (folder.Host() / kCliName).string());
        return RunCommandSplit(args);
    }

    Files AgendaFiles(bool maskDates = true) const {
        Files files;
        for (const auto& entry : fs::directory_iterator(folder.Host("DATA"))) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            std::string bytes = folder.Read("DATA/" + name);
            if (maskDates && name.size() > 4 && name.substr(name.size() - 4) == ".DBF" && bytes.size() > 4)
                bytes.replace(1, 3, "...");
            files[name] = bytes;
        }
        return files;
    }

    // The agenda's folder as it is now, saved, and put back in its place.
    void SaveAgenda() {
        fs::remove_all(folder.Host("SAVED"));
        fs::copy(folder.Host("DATA"), folder.Host("SAVED"), fs::copy_options::recursive);
    }
    void PutAgendaBack() {
        fs::remove_all(folder.Host("DATA"));
        fs::copy(folder.Host("SAVED"), folder.Host("DATA"), fs::copy_options::recursive);
    }

    std::vector<std::string> ChildArgs(const std::string& way, std::vector<std::string> options) const {
        std::vector<std::string> args{KONVERZE_RUN_CHILD, folder.Host("DATA").string(),
                                      folder.Host("DEFAULT").string(), folder.Host("child.log").string(), way};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("doklady");
        return args;
    }

    // Starts the documents' conversion and waits until it stops where asked; a
    // failure when it ended without getting there, with what it said and its end.
    static ::testing::AssertionResult StartStopped(ChildProcess& child) {
        if (!child.Started()) return ::testing::AssertionFailure() << "the run did not start: " << child.StartFailure();
        std::string said;
        for (std::string line; child.ReadLine(line);) {
            if (line.rfind("stopped ", 0) == 0) return ::testing::AssertionSuccess();
            said += line + "\n";
        }
        return ::testing::AssertionFailure() << "the run ended with exit code " << child.Wait()
                                             << " before its stop point, saying:\n" << said;
    }

    // The run's log as lines of Windows-1250 text.
    std::string Log() const { return folder.Read("import.log"); }

    // Nothing of the documents' conversion is left over: no journal, no part file.
    void ExpectNothingLeftOver() const {
        for (const auto& entry : fs::recursive_directory_iterator(folder.Host("DATA"))) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".jnl"), std::string::npos) << entry.path();
            EXPECT_EQ(name.find(".part"), std::string::npos) << entry.path();
        }
    }

    // The bytes of every file in the agenda's folder and below it, backups included.
    std::set<std::string> EveryFilesBytes() const {
        std::set<std::string> bytes;
        for (const auto& entry : fs::recursive_directory_iterator(folder.Host("DATA")))
            if (entry.is_regular_file())
                bytes.insert(folder.Read(fs::relative(entry.path(), folder.Host("")).string()));
        return bytes;
    }

    // No file of the documents that a dead run left was deleted without a copy: the
    // next run left its bytes somewhere in the agenda (in its place, or in the
    // backup). A template's copy on its way (.part) has its template.
    void ExpectNothingLostOf(const Files& left) const {
        const std::set<std::string> now = EveryFilesBytes();
        for (const auto& [name, bytes] : left) {
            if (name.rfind("EVIDENCE.", 0) == 0 && !name.ends_with(".part")) {
                EXPECT_TRUE(now.contains(bytes)) << name << " is gone";
            }
        }
    }

    testutil::TempFolder folder;
};

// Every table but the ones named is as `before` has it, absent included.
void ExpectTablesAsBefore(const Files& before, const Files& after, const std::set<std::string>& except) {
    for (const char* table : kTables) {
        if (except.contains(table)) continue;
        for (const char* extension : {".DBF", ".DBT", ".idx"}) {
            const std::string name = std::string(table) + extension;
            const auto was = before.find(name);
            const auto is = after.find(name);
            ASSERT_EQ(was == before.end(), is == after.end()) << name;
            if (was != before.end()) {
                EXPECT_TRUE(was->second == is->second) << name << " differs";
            }
        }
    }
}

struct KillCase {
    const char* name;
    const char* way;
    bool fresh;  // the agenda has no tables yet: the templates are copied
    std::vector<std::string> options;
    bool putBack;  // the next run puts the documents back (the table had been changed)
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class KilledAt : public KilledRunTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledAt, TheNextRunPutsTheTableBack) {
    const KillCase& c = GetParam();
    if (!c.fresh) {
        const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
        ASSERT_EQ(first.exitCode, 0) << first.errors;
    }
    const Files before = AgendaFiles(false);

    ChildProcess child(ChildArgs(c.way, c.options));
    ASSERT_TRUE(StartStopped(child)) << c.name;
    child.Kill();
    EXPECT_NE(child.Wait(), 0);
    const Files left = AgendaFiles(false);

    // The next run converts another table; the documents go back first, and the
    // message about it makes the exit status 1.
    const CommandResult next = Cli({"--agenda", "1", "--append", "--znovu", "uzivatele"});
    EXPECT_EQ(next.exitCode, c.putBack ? 1 : 0) << next.errors;
    const std::string line = Cp(" - tabulka EVIDENCE byla vrácena do stavu před převodem: předchozí převod nebyl "
                                "dokončen (ZALOHA\\");
    EXPECT_EQ(Log().find(line) != std::string::npos, c.putBack) << Log();
    EXPECT_EQ(next.errors.find("EVIDENCE") != std::string::npos, c.putBack) << next.errors;
    ExpectTablesAsBefore(before, AgendaFiles(false), {"UZIVATEL"});
    ExpectNothingLeftOver();
    ExpectNothingLostOf(left);

    // And the table converts whole again.
    const CommandResult again = Cli({"--agenda", "1", std::string("--") + c.way, "--znovu", "doklady"});
    EXPECT_EQ(again.exitCode, 0) << again.errors;
}

const std::vector<std::string> kFailDocuments{"--fail-writes", "\\DATA\\EVIDENCE.DBF", "3"};
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Places, KilledAt,
    ::testing::Values(
        KillCase{"BackupCopy", "overwrite", false, {"--stop", "write", "ZALOHA\\\\.*EVIDENCE\\.DBT\\.part$", "1"}, false},
        KillCase{"TemplateCopyOverwrite", "overwrite", true, {"--stop", "write", "EVIDENCE\\.DBF\\.part$", "1"}, true},
        KillCase{"TemplateCopyAppend", "append", true, {"--stop", "rename", "DATA\\\\EVIDENCE\\.DBF$", "1"}, true},
        KillCase{"Emptying", "overwrite", false, {"--stop", "resize", "DATA\\\\EVIDENCE\\.DBT$", "1"}, true},
        KillCase{"RecordsOverwrite", "overwrite", false, {"--stop", "write", "DATA\\\\EVIDENCE\\.DBF$", "4"}, true},
        KillCase{"RecordsAppend", "append", false, {"--stop", "write", "DATA\\\\EVIDENCE\\.DBF$", "4"}, true},
        KillCase{"MemoAppend", "append", false, {"--stop", "write", "DATA\\\\EVIDENCE\\.DBT$", "2"}, true},
        KillCase{"IndexRebuildOverwrite", "overwrite", false, {"--stop", "write", "DATA\\\\EVIDENCE\\.idx$", "1"},
                 true},
        KillCase{"IndexRebuildAppend", "append", false, {"--stop", "write", "DATA\\\\EVIDENCE\\.idx$", "1"}, true},
        // A failed write, and the put-back killed after its first file is back.
        KillCase{"RestoreOverwrite", "overwrite", false,
                 Plus(kFailDocuments, {"--stop", "rename", "DATA\\\\EVIDENCE\\.(DBF|DBT|idx)$", "2"}), true},
        KillCase{"RestoreAppend", "append", false,
                 Plus(kFailDocuments, {"--stop", "rename", "DATA\\\\EVIDENCE\\.(DBF|DBT|idx)$", "2"}), true}),
    [](const ::testing::TestParamInfo<KillCase>& param) { return std::string(param.param.name); });

// The run cut at each of its flushes in turn: what was flushed by then is enough
// for the next run to leave the table either as it was or complete.
TEST_F(KilledRunTest, CutAtEveryFlushLeavesTheTableWholeOrAsBefore) {
    const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    SaveAgenda();
    for (const std::string way : {"overwrite", "append"}) {
        PutAgendaBack();
        const Files before = AgendaFiles();
        // The whole run once, counting its flushes; its tables are the complete state.
        std::vector<std::string> flushes;
        {
            ChildProcess whole(ChildArgs(way, {"--list", "flush"}));
            for (std::string line; whole.ReadLine(line);)
                if (line.rfind("point flush ", 0) == 0) flushes.push_back(line.substr(12));
            ASSERT_EQ(whole.Wait(), 0);
        }
        const Files complete = AgendaFiles();
        ASSERT_GE(flushes.size(), 6u);

        int putBackCount = 0;
        for (std::size_t cut = 1; cut <= flushes.size(); ++cut) {
            SCOPED_TRACE(way + ", cut before flush " + std::to_string(cut) + " of " + flushes[cut - 1]);
            PutAgendaBack();
            ChildProcess child(ChildArgs(way, {"--stop", "flush", ".", std::to_string(cut)}));
            ASSERT_TRUE(StartStopped(child));
            child.Kill();
            child.Wait();
            const Files left = AgendaFiles(false);
            const CommandResult next = Cli({"--agenda", "1", "--append", "--znovu", "uhrady"});
            const bool putBack = Log().find(Cp(" - tabulka EVIDENCE byla vrácena")) != std::string::npos;
            EXPECT_EQ(next.exitCode, putBack ? 1 : 0) << next.errors;
            const Files after = AgendaFiles();
            bool asBefore = true, whole = true;
            for (const char* extension : {".DBF", ".DBT", ".idx"}) {
                const std::string name = std::string("EVIDENCE") + extension;
                asBefore = asBefore && after.at(name) == before.at(name);
                whole = whole && after.at(name) == complete.at(name);
            }
            EXPECT_TRUE(asBefore || whole);
            putBackCount += putBack ? 1 : 0;
            ExpectTablesAsBefore(before, after, {"EVIDENCE", "UHRADY"});
            ExpectNothingLeftOver();
            ExpectNothingLostOf(left);
        }
        // Cut while the journal was there, the table was put back; after it went, not.
        EXPECT_GT(putBackCount, 0);
        EXPECT_LT(putBackCount, static_cast<int>(flushes.size()));
    }
}

// What a power cut would leave depends on what reached the disk: the order of a
// run's changes and flushes. Every change the table relies on is flushed before
// what relies on it: the saved copies before the journal names them, the journal
// (and its folder) before the table's first change, the table's files and folder
// before the journal goes.
TEST_F(KilledRunTest, EachChangeIsFlushedBeforeWhatReliesOnIt) {
    const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    for (const std::string way : {"overwrite", "append"}) {
        SCOPED_TRACE(way);
        struct Step {
            std::string point, path;
        };
        std::vector<Step> steps;
        ChildProcess run(ChildArgs(way, {"--list", "all"}));
        for (std::string line; run.ReadLine(line);) {
            if (line.rfind("point ", 0) != 0) continue;
            const std::size_t blank = line.find(' ', 6);
            steps.push_back({line.substr(6, blank - 6), line.substr(blank + 1)});
        }
        ASSERT_EQ(run.Wait(), 0);

        const std::regex table(R"(\\DATA\\EVIDENCE\.[^\\]*$)", std::regex::icase);
        const std::regex copy(R"(\\ZALOHA\\[^\\]+\\EVIDENCE\.(DBF|DBT|idx)$)", std::regex::icase);
        const std::regex journal(R"(\\ZALOHA\\[^\\]+\\EVIDENCE\.jnl$)", std::regex::icase);
        const std::regex backupFolder(R"(\\ZALOHA\\[^\\]+\\$)", std::regex::icase);
        const std::regex dataFolder(R"(\\DATA\\$)", std::regex::icase);
        auto find = [&](std::size_t from, std::size_t to, const char* point, const std::regex& path) {
            for (std::size_t i = from; i < to && i < steps.size(); ++i)
                if (steps[i].point == point && std::regex_search(steps[i].path, path)) return i;
            return std::string::npos;
        };
        // A flush of exactly this path between the two places.
        auto flushedBetween = [&](std::size_t from, std::size_t to, const std::string& path) {
            for (std::size_t i = from; i < to && i < steps.size(); ++i)
                if (steps[i].point == "flush" && steps[i].path == path) return true;
            return false;
        };
        auto lastChange = [&](std::size_t before, const std::string& path) {
            std::size_t last = 0;
            for (std::size_t i = 0; i < before; ++i)
                if (steps[i].point != "flush" && steps[i].path == path) last = i;
            return last;
        };

        std::size_t firstTableChange = steps.size();
        for (std::size_t i = 0; i < steps.size() && firstTableChange == steps.size(); ++i)
            if (steps[i].point != "flush" && std::regex_search(steps[i].path, table)) firstTableChange = i;
        const std::size_t journalPlaced = find(0, steps.size(), "rename", journal);
        const std::size_t journalGone = find(0, steps.size(), "delete", journal);
        ASSERT_NE(journalPlaced, std::string::npos);
        ASSERT_NE(journalGone, std::string::npos);
        ASSERT_LT(journalPlaced, firstTableChange);
        ASSERT_LT(firstTableChange, journalGone);

        // Each saved copy, whole on the disk before it gets its name; the journal too,
        // and its folder before the table changes.
        int copies = 0;
        for (std::size_t i = 0; i < journalPlaced; ++i) {
            if (steps[i].point != "rename" || !std::regex_search(steps[i].path, copy)) continue;
            const std::string part = steps[i].path + ".part";
            EXPECT_TRUE(flushedBetween(lastChange(i, part), i, part)) << part;
            ++copies;
        }
        EXPECT_EQ(copies, 3);
        const std::string journalPath = steps[journalPlaced].path;
        EXPECT_TRUE(flushedBetween(lastChange(journalPlaced, journalPath + ".part"), journalPlaced,
                                   journalPath + ".part"));
        EXPECT_NE(find(journalPlaced, firstTableChange, "flush", backupFolder), std::string::npos);

        // Every file of the table on the disk, and its folder, before the journal goes.
        for (const char* extension : {".DBF", ".DBT", ".idx"}) {
            const std::string file = folder.Win("DATA\\EVIDENCE") + extension;
            EXPECT_TRUE(flushedBetween(lastChange(journalGone, file), journalGone, file)) << file;
        }
        EXPECT_NE(find(lastChange(journalGone, folder.Win("DATA\\EVIDENCE.DBF")), journalGone, "flush", dataFolder),
                  std::string::npos);
        EXPECT_NE(find(journalGone, steps.size(), "flush", backupFolder), std::string::npos);
    }
}

// The commit point: killed before the commit mark is made, the table goes back;
// killed once it is made (while its text is written, while the journal or the mark
// goes), the table is finished, and the next run removes what is left of the
// journal without a word.
TEST_F(KilledRunTest, KilledAtItsCommitTheTableIsFinishedOnceTheMarkIsMade) {
    const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    SaveAgenda();
    const Files before = AgendaFiles();
    {
        ChildProcess whole(ChildArgs("append", {}));
        ASSERT_EQ(whole.Wait(), 0);
    }
    const Files complete = AgendaFiles();
    const struct {
        const char* point;
        const char* path;
        bool finished;
    } cases[] = {{"resize", "\\\\EVIDENCE\\.hotovo$", false},
                 {"write", "\\\\EVIDENCE\\.hotovo$", true},
                 {"delete", "\\\\EVIDENCE\\.jnl$", true},
                 {"delete", "\\\\EVIDENCE\\.hotovo$", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.point) + " " + c.path);
        PutAgendaBack();
        ChildProcess child(ChildArgs("append", {"--stop", c.point, c.path, "1"}));
        ASSERT_TRUE(StartStopped(child));
        child.Kill();
        child.Wait();
        const CommandResult next = Cli({"--agenda", "1", "--append", "--znovu", "uhrady"});
        EXPECT_EQ(next.exitCode, c.finished ? 0 : 1) << next.errors;
        EXPECT_EQ(Log().find(Cp(" - tabulka EVIDENCE byla vrácena")) == std::string::npos, c.finished);
        const Files after = AgendaFiles();
        for (const char* extension : {".DBF", ".DBT", ".idx"}) {
            const std::string name = std::string("EVIDENCE") + extension;
            EXPECT_TRUE(after.at(name) == (c.finished ? complete : before).at(name)) << name;
        }
        ExpectNothingLeftOver();
    }
}

// Ctrl+C as konverze-cli takes it, pressed before the table's commit (in the
// records) and after it (as the mark is written): before, the table goes back;
// after, it stays finished and the log says so. Either way the run ends there,
// before the next table.
TEST_F(KilledRunTest, CtrlCBeforeTheCommitPutsTheTableBackAfterItEndsTheRun) {
    const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    SaveAgenda();
    const Files before = AgendaFiles();
    ASSERT_EQ(RunCommand(ChildArgs("append", {})).exitCode, 0);
    const Files complete = AgendaFiles();
    const struct {
        const char* name;
        std::vector<std::string> stop;
        bool finished;
        const char* line;
    } cases[] = {
        {"in the records", {"--stop", "write", "DATA\\\\EVIDENCE\\.DBF$", "4"}, false,
         " - tabulka EVIDENCE byla vrácena do stavu před převodem: převod přerušil uživatel"},
        {"at the commit mark", {"--stop", "write", "\\\\EVIDENCE\\.hotovo$", "1"}, true,
         " - tabulka EVIDENCE byla převedena celá ještě před přerušením"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutAgendaBack();
        const CommandResult run = RunCommand(ChildArgs("append", Plus(Plus({"--ctrl-c"}, c.stop), {"uhrady"})));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        const std::string log = folder.Read("child.log");
        EXPECT_NE(log.find(Cp(c.line)), std::string::npos) << log;
        EXPECT_NE(log.find(Cp("Import přerušen ")), std::string::npos) << log;
        EXPECT_EQ(log.find(Cp("Probíhá import úhrad")), std::string::npos) << log;
        const Files after = AgendaFiles();
        for (const char* extension : {".DBF", ".DBT", ".idx"}) {
            const std::string name = std::string("EVIDENCE") + extension;
            EXPECT_TRUE(after.at(name) == (c.finished ? complete : before).at(name)) << name;
        }
        ExpectTablesAsBefore(before, after, {"EVIDENCE"});
        ExpectNothingLeftOver();
    }
}

// Another program holds the fresh journal open, without sharing its deletion,
// just as the finished table's journal is to go (an indexer, a virus scanner): a
// hold let go within a moment delays the run; one that lasts leaves the table
// finished and the journal for the next run, which removes it and puts nothing back.
TEST_F(KilledRunTest, JournalHeldByAnotherProgramLeavesTheTableFinished) {
    const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    SaveAgenda();
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go in a moment" : "held to the run's end");
        PutAgendaBack();
        ChildProcess child(ChildArgs("append", {"--stop", "delete", "\\\\EVIDENCE\\.jnl$", "1"}));
        std::string stopped;
        for (std::string line; stopped.empty() && child.ReadLine(line);)
            if (line.rfind("stopped delete ", 0) == 0) stopped = line.substr(15);
        ASSERT_FALSE(stopped.empty());
        std::string refusal;
        {
            platform::File holder;
            ASSERT_TRUE(holder.Open(stopped, platform::Access::Read, platform::Share::Exclusive));
            // What the system says to a deletion meanwhile.
            const platform::Result refused = platform::DeleteFile(stopped);
            ASSERT_FALSE(refused);
            refusal = refused.What();
            child.CloseInput();
            // Let go in a moment, or only once the run has ended.
            if (letGo) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            } else {
                child.Wait();
            }
        }
        EXPECT_EQ(child.Wait(), 0);
        const std::string log = folder.Read("child.log");
        const std::string note = Cp(" - záznam o převodu ") + stopped +
                                 Cp(" se nepodařilo odstranit (odstranění deníku převodu EVIDENCE.jnl: ") + refusal +
                                 Cp("); odstraní se při příštím převodu do agendy");
        EXPECT_EQ(log.find(note) != std::string::npos, !letGo) << log;
        EXPECT_NE(log.find(Cp("Import ukončen ")), std::string::npos);
        const Files converted = AgendaFiles();

        const CommandResult next = Cli({"--agenda", "1", "--append", "--znovu", "uhrady"});
        EXPECT_EQ(next.exitCode, 0) << next.errors;
        ExpectTablesAsBefore(converted, AgendaFiles(), {"UHRADY"});
        ExpectNothingLeftOver();
    }
}

// Held while a failed table goes back. Windows refuses to rename a file held so:
// the journal cannot be marked, nothing is touched, and the next run puts the table
// back. Elsewhere the rename works, the table goes back, and only the journal's
// deletion waits for the next run. Either way nothing is lost.
TEST_F(KilledRunTest, JournalHeldDuringThePutBackKeepsTheTableWhole) {
    const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const Files before = AgendaFiles(false);
    ChildProcess child(ChildArgs("append", Plus(kFailDocuments, {"--stop", "rename", "EVIDENCE\\.vraceni\\.jnl$", "1"})));
    std::string stopped;
    for (std::string line; stopped.empty() && child.ReadLine(line);)
        if (line.rfind("stopped rename ", 0) == 0) stopped = line.substr(15);
    ASSERT_FALSE(stopped.empty());
    const std::string journal = stopped.substr(0, stopped.size() - std::string(".vraceni.jnl").size()) + ".jnl";
    {
        platform::File holder;
        ASSERT_TRUE(holder.Open(journal, platform::Access::Read, platform::Share::Exclusive));
        child.CloseInput();
        EXPECT_EQ(child.Wait(), 1);
    }
    const std::string log = folder.Read("child.log");
#ifdef _WIN32
    EXPECT_NE(log.find(Cp(" - tabulku EVIDENCE se nepodařilo vrátit do stavu před převodem: zápis deníku převodu "
                          "EVIDENCE.jnl: ")),
              std::string::npos)
        << log;
#else
    EXPECT_NE(log.find(Cp("EVIDENCE.vraceni.jnl se nepodařilo odstranit (odstranění deníku převodu "
                          "EVIDENCE.vraceni.jnl: ")),
              std::string::npos)
        << log;
#endif
    const CommandResult next = Cli({"--agenda", "1", "--append", "--znovu", "uhrady"});
    ExpectTablesAsBefore(before, AgendaFiles(false), {"UHRADY"});
    ExpectNothingLeftOver();
}

TEST_F(KilledRunTest, SecondRunIsRefusedAndTheFirstEndsComplete) {
    const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const Files tablesBefore = AgendaFiles(false);
    const std::string records = folder.Read("DATA/EVIDENCE.DBF").substr(4, 4);

    ChildProcess running(ChildArgs("append", {"--stop", "write", "DATA\\\\EVIDENCE\\.DBF$", "3"}));
    ASSERT_TRUE(StartStopped(running));
    const Files during = AgendaFiles(false);
    const std::string logDuring = Log();
    for (const char* way : {"--append", "--overwrite"}) {
        const CommandResult second = Cli({"--agenda", "1", way, "all"});
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_NE(second.errors.find("konverze-cli: Do agendy " + ShownUtf8(folder.Win("DATA\\"))), std::string::npos)
            << second.errors;
        EXPECT_EQ(second.output, "");
        EXPECT_TRUE(AgendaFiles(false) == during);
        EXPECT_EQ(Log(), logDuring);
    }

    // Let go, the first run ends complete: the documents twice over, nothing left over.
    running.CloseInput();
    EXPECT_EQ(running.Wait(), 0);
    ExpectNothingLeftOver();
    const std::string now = folder.Read("DATA/EVIDENCE.DBF");
    auto count = [](const std::string& header) {
        return static_cast<unsigned char>(header[0]) | static_cast<unsigned char>(header[1]) << 8 |
               static_cast<unsigned char>(header[2]) << 16;
    };
    EXPECT_EQ(count(now.substr(4, 4)), 2 * count(records));
    ExpectTablesAsBefore(tablesBefore, AgendaFiles(false), {"EVIDENCE"});

    // A run whose process was killed blocks nobody.
    ChildProcess killed(ChildArgs("append", {"--stop", "write", "DATA\\\\EVIDENCE\\.DBF$", "3"}));
    ASSERT_TRUE(StartStopped(killed));
    killed.Kill();
    killed.Wait();
    const CommandResult after = Cli({"--agenda", "1", "--append", "--znovu", "doklady"});
    EXPECT_EQ(after.exitCode, 1) << after.errors;  // 1 for the message that it put the documents back
    EXPECT_NE(Log().find(Cp(" - tabulka EVIDENCE byla vrácena")), std::string::npos);
    EXPECT_EQ(count(folder.Read("DATA/EVIDENCE.DBF").substr(4, 4)), 3 * count(records));
}

// The documents' lines in the agenda's history.
std::vector<convert::HistoryTable> DocumentLines(const std::string& agenda) {
    std::vector<convert::HistoryTable> lines;
    for (const auto& entry : convert::ReadHistory(agenda).entries)
        if (!entry.isRun && entry.table.table == "EVIDENCE") lines.push_back(entry.table);
    return lines;
}

// Killed in the fourth table of seven: the next start puts that one back, and
// --pokracovat converts exactly the four that remain, with the killed run's
// choices, and leaves the three as the killed run left them.
TEST_F(KilledRunTest, KilledAfterThreeOfSevenIsResumed) {
    const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    std::vector<std::string> args{KONVERZE_RUN_CHILD, folder.Host("DATA").string(), folder.Host("DEFAULT").string(),
                                  folder.Host("child.log").string(), "overwrite", "--stop", "write",
                                  "DATA\\\\EVIDENCE_ARC\\.DBF$", "1"};
    for (const convert::TableStep& step : convert::RunOrder()) args.push_back(step.shortName);
    ChildProcess child(args);
    ASSERT_TRUE(StartStopped(child));
    child.Kill();
    child.Wait();
    const Files killed = AgendaFiles(false);

    // A trial says what resuming would do, and touches nothing.
    const CommandResult trial = Cli({"--agenda", "1", "--pokracovat", "--zkouska"});
    EXPECT_NE(trial.output.find(", zbývají tabulky EVIDENCE_ARC POHYBY POHYBY_ARC UHRADY (přepsat, vymazané vynechat)"),
              std::string::npos)
        << trial.output;
    EXPECT_TRUE(AgendaFiles(false) == killed);

    const CommandResult resumed = Cli({"--agenda", "1", "--pokracovat"});
    EXPECT_EQ(resumed.exitCode, 1) << resumed.errors;  // 1 for the message that it put EVIDENCE_ARC back
    const std::string log = Log();
    EXPECT_NE(log.find(Cp(" - tabulka EVIDENCE_ARC byla vrácena do stavu před převodem")), std::string::npos);
    EXPECT_NE(log.find(Cp(", zbývají tabulky EVIDENCE_ARC POHYBY POHYBY_ARC UHRADY (přepsat, vymazané vynechat)")),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(Cp("Probíhá import adres")), std::string::npos);
    EXPECT_EQ(log.find(Cp("Probíhá import uživatelů")), std::string::npos);
    std::size_t counts = 0;
    for (std::size_t at = log.find(Cp(" - provedeno pro ")); at != std::string::npos;
         at = log.find(Cp(" - provedeno pro "), at + 1))
        ++counts;
    EXPECT_EQ(counts, 4u);
    const Files after = AgendaFiles(false);
    ExpectTablesAsBefore(killed, after, {"EVIDENCE_ARC", "POHYBY", "POHYBY_ARC", "UHRADY"});
    ExpectNothingLeftOver();

    // All done then.
    const CommandResult again = Cli({"--agenda", "1", "--resume"});
    EXPECT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_NE(Log().find(Cp(" - není v čem pokračovat")), std::string::npos);
    ExpectTablesAsBefore(after, AgendaFiles(false), {});
}

// The commit mark cannot be written, so the table goes back after its history
// line was written; the put-back killed as it removes the journal has already
// taken the line back: the history never names a table that is not there.
TEST_F(KilledRunTest, PutBackKilledAtItsJournalHasTakenTheHistoryLineBack) {
    const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const std::string agenda = folder.Win("DATA") + "\\";
    const std::size_t linesBefore = DocumentLines(agenda).size();
    const Files before = AgendaFiles(false);

    ChildProcess child(ChildArgs("append", {"--fail-writes", "\\EVIDENCE.hotovo", "0", "--stop", "delete",
                                            "ZALOHA\\\\.*EVIDENCE\\.(jnl|vraceni\\.jnl)$", "1"}));
    ASSERT_TRUE(StartStopped(child));
    child.Kill();
    EXPECT_NE(child.Wait(), 0);
    EXPECT_EQ(DocumentLines(agenda).size(), linesBefore);

    Cli({"--agenda", "1", "--append", "--znovu", "uzivatele"});
    EXPECT_EQ(DocumentLines(agenda).size(), linesBefore);
    ExpectTablesAsBefore(before, AgendaFiles(false), {"UZIVATEL"});
    ExpectNothingLeftOver();
}

// Cut at each flush of the run, the history agrees with the table once the next
// start has put back what the journal names: a table kept whole has its line,
// with the fingerprints of its files, and one put back has none.
TEST_F(KilledRunTest, CutAtEveryFlushLeavesTheHistoryInAgreementWithTheTable) {
    const CommandResult first = Cli({"--agenda", "1", "--overwrite", "all"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    SaveAgenda();
    const std::string agenda = folder.Win("DATA") + "\\";
    for (const std::string way : {"overwrite", "append"}) {
        PutAgendaBack();
        const std::size_t linesBefore = DocumentLines(agenda).size();
        long flushes = 0;
        {
            ChildProcess whole(ChildArgs(way, {"--list", "flush"}));
            for (std::string line; whole.ReadLine(line);) flushes += line.rfind("point flush ", 0) == 0 ? 1 : 0;
            ASSERT_EQ(whole.Wait(), 0);
        }
        const Files complete = AgendaFiles();
        // Cut after the line and before the commit: the next start takes the line back.
        int withdrawn = 0;
        for (long cut = 1; cut <= flushes; ++cut) {
            SCOPED_TRACE(way + ", cut before flush " + std::to_string(cut));
            PutAgendaBack();
            ChildProcess child(ChildArgs(way, {"--stop", "flush", ".", std::to_string(cut)}));
            ASSERT_TRUE(StartStopped(child));
            child.Kill();
            child.Wait();
            const bool lineWritten = DocumentLines(agenda).size() == linesBefore + 1;
            Cli({"--agenda", "1", "--append", "--znovu", "uhrady"});
            const bool putBack = Log().find(Cp(" - tabulka EVIDENCE byla vrácena")) != std::string::npos;
            const Files after = AgendaFiles();
            const bool whole = after.at("EVIDENCE.DBF") == complete.at("EVIDENCE.DBF");
            const auto lines = DocumentLines(agenda);
            ASSERT_LE(lines.size(), linesBefore + 1);
            const bool lineKept = lines.size() == linesBefore + 1;
            if (putBack) {
                EXPECT_FALSE(lineKept);
            }
            withdrawn += lineWritten && putBack ? 1 : 0;
            // Overwritten with the same records, the table is the same either way.
            if (way == "append") {
                EXPECT_EQ(lineKept, whole);
            }
            if (!lineKept) continue;
            EXPECT_TRUE(whole);
            std::string prints;
            for (const char* file : {"EVIDENCE.DBF", "EVIDENCE.DBT", "EVIDENCE.idx"})
                prints += (prints.empty() ? "" : " ") + std::string(file) + ":" +
                          platform::FingerprintOfFile(agenda + file).ValueOr({}).hex;
            EXPECT_EQ(lines.back().tableFingerprint, prints);
        }
        EXPECT_GT(withdrawn, 0);
    }
}

} // namespace
