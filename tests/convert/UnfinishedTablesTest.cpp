// What a run that died leaves, as the next run finds it: the agenda's files as
// they were on the disk at the moment the run died (taken while a run goes, at
// one of its writes). The table goes back before anything else; a table that
// cannot go back whole stops every run into the agenda, touching nothing.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "ConvertFixture.h"
#include "convert/AgendaLock.h"
#include "convert/History.h"
#include "convert/Run.h"
#include "convert/RunJournal.h"
#include "platform/FailureInjection.h"
#include "platform/Sha256.h"
#include "platform/Path.h"
#include "platform/TestPoints.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using convert::TableId;

std::string Sha256Hex(const std::string& bytes) {
    platform::Sha256 sha;
    sha.Add(bytes.data(), bytes.size());
    return sha.FinishHex();
}

// A journal as the version before wrote it: no sizes, no fingerprints, no sign of
// life; the index file made by the run.
std::string OldJournal(const std::string& table) {
    return Cp("Konverze dat: záznam o rozpracované tabulce.\r\nagenda\tD:\\UCTO\\\r\ntabulka\t") + table +
           "\r\nzahajeni\t16.12.2026 14:30:05\r\nsoubor\t" + table + ".DBF\tano\t" + table + ".DBF\r\nsoubor\t" +
           table + ".DBT\tano\t" + table + ".DBT\r\nsoubor\t" + table + ".idx\tne\t\r\nkonec\r\n";
}

using platform::testpoints::Point;

// A folder copied with its files' times of last change, as the disk had them.
void CopyTree(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(from))
        if (entry.is_regular_file()) fs::last_write_time(to / fs::relative(entry.path(), from), entry.last_write_time());
}

class UnfinishedTablesTest : public ConvertFixture {
protected:
    // Runs the documents' conversion and leaves the agenda as it was on the disk
    // just before the n-th place of that kind whose file ends so: by default the
    // first write into the table's data file after its backup. The table as the
    // run finished it is kept in `finished`.
    void LeaveADeadRun(Way way, Point at = Point::Write, const std::string& fileEnd = "\\DATA\\EVIDENCE.DBF",
                       int n = 1) {
        int seen = 0;
        platform::testpoints::SetHook([&](Point point, const std::string& path) {
            if (point != at || !path.ends_with(fileEnd) || ++seen != n) return;
            CopyTree(HostFile("DATA"), HostFile("DEAD"));
        });
        const bool converted = Run(TableId::Doklady, way, false);
        platform::testpoints::ClearHook();
        ASSERT_TRUE(converted);
        ASSERT_GE(seen, n);
        finished = TableFiles("EVIDENCE");
        fs::remove_all(HostFile("DATA"));
        fs::rename(HostFile("DEAD"), HostFile("DATA"));
        messages.clear();
    }

    // Every file of the agenda as if the dead run had ended that long ago.
    void MoveTimesBack(std::chrono::hours by) const {
        for (const auto& entry : fs::recursive_directory_iterator(HostFile("DATA")))
            if (entry.is_regular_file()) fs::last_write_time(entry.path(), entry.last_write_time() - by);
    }

    // The files of the journals' kind left anywhere in the backups.
    std::vector<std::string> JournalFilesLeft() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(Target("ZALOHA"))) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".jnl" || ext == ".hotovo" || ext == ".stav" || ext == ".part")
                left.push_back(entry.path().filename().string());
        }
        return left;
    }

    std::map<std::string, std::string> finished;

    // The backup folder of the dead run: the one with its journal.
    fs::path DeadBackup() const {
        for (const auto& entry : fs::directory_iterator(Target("ZALOHA")))
            if (fs::exists(entry.path() / "EVIDENCE.jnl")) return entry.path();
        return {};
    }

    // Every file of the agenda, backups included; the lock file, which a run
    // makes and removes, aside.
    std::map<std::string, std::string> AllFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(HostFile("DATA"))) {
            if (!entry.is_regular_file() || entry.path().filename() == "PREVOD.LCK") continue;
            files[entry.path().string()] = ReadHostFile(fs::relative(entry.path(), HostFile("")).string());
        }
        return files;
    }
};

TEST_F(UnfinishedTablesTest, JournalNamesTheTableAndItsCopiesAndIsWholeOrRejected) {
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    LeaveADeadRun(Append);
    const fs::path backup = DeadBackup();
    const std::string journalPath = TargetWin("ZALOHA\\" + backup.filename().string() + "\\EVIDENCE.jnl");
    platform::Expected<convert::Journal> read = convert::ReadJournal(journalPath);
    ASSERT_TRUE(read);
    convert::Journal journal = *read;
    EXPECT_EQ(journal.agenda, appDir + "DATA\\");
    EXPECT_EQ(journal.table, "EVIDENCE");
    EXPECT_FALSE(journal.puttingBack);
    EXPECT_EQ(journal.signFile, "EVIDENCE.stav");
    // Each saved copy with its size and fingerprint, each file with its time of
    // last change as it was saved.
    ASSERT_EQ(journal.files.size(), 3u);
    for (const convert::JournalFile& file : journal.files) {
        SCOPED_TRACE(file.name);
        EXPECT_TRUE(file.existed);
        EXPECT_EQ(file.copy, file.name);
        const std::string saved = ReadHostFile("DATA/ZALOHA/" + backup.filename().string() + "/" + file.name);
        EXPECT_EQ(file.size, static_cast<std::int64_t>(saved.size()));
        EXPECT_EQ(file.fingerprint, Sha256Hex(saved));
    }
    EXPECT_EQ(journal.files[0].name, "EVIDENCE.DBF");
    EXPECT_EQ(journal.files[1].name, "EVIDENCE.DBT");
    EXPECT_EQ(journal.files[2].name, "EVIDENCE.idx");

    // Cut short (no end mark), naming a file outside its folders, another table's
    // file, a file twice, or another table: not a journal to go by.
    const std::string text = ReadHostFile(fs::relative(backup / "EVIDENCE.jnl", HostFile("")).string());
    auto with = [&text](const std::string& from, const std::string& to) {
        std::string changed = text;
        return changed.replace(changed.find(from), from.size(), to);
    };
    const std::string cases[] = {text.substr(0, text.find("konec")),
                                 with("\tEVIDENCE.DBF\tano\t", "\t..\\X.DBF\tano\t"),
                                 with("\tEVIDENCE.DBF\tano\t", "\tADRESY.DBF\tano\t"),
                                 with("\tano\tEVIDENCE.DBF\t", "\tano\tADRESY.DBF\t"),
                                 with("\tEVIDENCE.DBT\tano\tEVIDENCE.DBT\t", "\tEVIDENCE.DBF\tano\tEVIDENCE.DBF\t"),
                                 with("tabulka\tEVIDENCE", "tabulka\tADRESY")};
    for (const std::string& damaged : cases) {
        std::ofstream(backup / "EVIDENCE.jnl", std::ios::binary) << damaged;
        EXPECT_FALSE(convert::ReadJournal(journalPath)) << damaged;
    }

    // A journal of the version before, without sizes, fingerprints and sign: read as it was.
    std::ofstream(backup / "EVIDENCE.jnl", std::ios::binary) << OldJournal("EVIDENCE");
    read = convert::ReadJournal(journalPath);
    ASSERT_TRUE(read);
    journal = *read;
    EXPECT_EQ(journal.signFile, "");
    ASSERT_EQ(journal.files.size(), 3u);
    EXPECT_EQ(journal.files[0].name, "EVIDENCE.DBF");
    EXPECT_EQ(journal.files[0].copy, "EVIDENCE.DBF");
    EXPECT_EQ(journal.files[0].fingerprint, "");
    EXPECT_FALSE(journal.files[2].existed);
}

// What keeps a table from going back whole: done to the dead run's backup, it
// gives the reason the log names; undone, the table can go back.
struct StuckCase {
    const char* name;
    std::function<std::string(const fs::path& backup, const std::string& backupWin)> damage;
    std::function<void(const fs::path& backup)> undo;
};
void PrintTo(const StuckCase& c, std::ostream* out) { *out << c.name; }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The saved memo file as the backup had it, and the journal.
std::string savedMemo, savedJournal;

const StuckCase kStuckCases[] = {
    {"SavedCopyMissing",
     [](const fs::path& backup, const std::string& backupWin) {
         fs::rename(backup / "EVIDENCE.DBT", backup.parent_path().parent_path().parent_path() / "SAVED.DBT");
         return Cp("chybí uložený soubor ") + backupWin + "EVIDENCE.DBT";
     },
     [](const fs::path& backup) {
         fs::rename(backup.parent_path().parent_path().parent_path() / "SAVED.DBT", backup / "EVIDENCE.DBT");
     }},
    {"SavedCopyCutShort",
     [](const fs::path& backup, const std::string& backupWin) {
         savedMemo = ReadAll(backup / "EVIDENCE.DBT");
         fs::resize_file(backup / "EVIDENCE.DBT", savedMemo.size() / 2);
         return Cp("uložený soubor ") + backupWin + Cp("EVIDENCE.DBT neodpovídá záznamu o převodu: má ") +
                std::to_string(savedMemo.size() / 2) + Cp(" bajtů, záznam uvádí ") + std::to_string(savedMemo.size());
     },
     [](const fs::path& backup) { WriteAll(backup / "EVIDENCE.DBT", savedMemo); }},
    {"SavedCopyChanged",
     [](const fs::path& backup, const std::string& backupWin) {
         savedMemo = ReadAll(backup / "EVIDENCE.DBT");
         std::string changed = savedMemo;
         changed[changed.size() - 1] ^= 1;
         WriteAll(backup / "EVIDENCE.DBT", changed);
         return Cp("uložený soubor ") + backupWin +
                Cp("EVIDENCE.DBT neodpovídá záznamu o převodu: jeho otisk SHA-256 je jiný, než záznam uvádí");
     },
     [](const fs::path& backup) { WriteAll(backup / "EVIDENCE.DBT", savedMemo); }},
    // A file that the dead run would have made, were the journal to be believed.
    {"JournalNamesAnotherTablesFile",
     [](const fs::path& backup, const std::string& backupWin) {
         savedJournal = ReadAll(backup / "EVIDENCE.jnl");
         std::string changed = savedJournal;
         WriteAll(backup / "EVIDENCE.jnl", changed.insert(changed.find("konec"), "soubor\tADRESY.DBF\tne\t\r\n"));
         WriteAll(backup.parent_path().parent_path() / "ADRESY.DBF", "the address book");
         return Cp("záznam o převodu ") + backupWin +
                Cp("EVIDENCE.jnl nelze použít: uvádí soubor ADRESY.DBF, který k tabulce EVIDENCE nepatří; podle "
                   "takového záznamu program nic nevrací ani nemaže");
     },
     [](const fs::path& backup) { WriteAll(backup / "EVIDENCE.jnl", savedJournal); }},
};

class StuckTableTest : public UnfinishedTablesTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckTableTest, TableThatCannotGoBackStopsEveryRunUntilDealtWith) {
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    const auto converted = TableFiles("EVIDENCE");
    LeaveADeadRun(Overwrite);
    const fs::path backup = DeadBackup();
    const std::string backupWin = TargetWin("ZALOHA\\" + backup.filename().string() + "\\");
    const std::string reason = GetParam().damage(backup, backupWin);
    const auto before = AllFiles();

    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(Run(TableId::Uzivatele, Overwrite, false));
        EXPECT_EQ(AllFiles(), before);
        const auto lines = LogLines();
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[2], Cp(" - tabulku EVIDENCE se nepodařilo vrátit do stavu před převodem: ") + reason);
        EXPECT_EQ(lines[4].rfind(Cp("Import přerušen ")), 0u);
        EXPECT_NE(lines[4].find(" - EVIDENCE: " + reason), std::string::npos);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(Cp("Do této agendy nelze převádět")), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(platform::ShownPath(backupWin + "EVIDENCE.jnl")), std::string::npos);
        messages.clear();
    }

    // The backup as the journal names it: the table goes back whole.
    GetParam().undo(backup);
    EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    EXPECT_EQ(TableFiles("EVIDENCE"), converted);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(Cp("Předchozí převod do této agendy nebyl dokončen.\nTabulka EVIDENCE byla vrácena "
                                   "do stavu před převodem.")),
              0u);
    EXPECT_FALSE(fs::exists(backup / "EVIDENCE.jnl"));
}

INSTANTIATE_TEST_SUITE_P(Backups, StuckTableTest, ::testing::ValuesIn(kStuckCases),
                         [](const ::testing::TestParamInfo<StuckCase>& c) { return std::string(c.param.name); });

// A run that dies at its table's commit point, or after it: once the commit mark
// is made the table is finished, and what is left of its journal goes without a word.
struct CommitCase {
    const char* name;
    Point at;
    const char* fileEnd;
    bool putBack;
};
void PrintTo(const CommitCase& c, std::ostream* out) { *out << c.name; }

class DiedAtTheCommitTest : public UnfinishedTablesTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(DiedAtTheCommitTest, TableIsFinishedOnceItsMarkIsMade) {
    const CommitCase& c = GetParam();
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    const auto before = TableFiles("EVIDENCE");
    LeaveADeadRun(Append, c.at, c.fileEnd);

    EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    EXPECT_EQ(TableFiles("EVIDENCE"), c.putBack ? before : finished);
    EXPECT_EQ(messages.size(), c.putBack ? 1u : 0u);
    EXPECT_EQ(TableLines().size(), c.putBack ? 5u : 4u);
    EXPECT_EQ(JournalFilesLeft(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Places, DiedAtTheCommitTest,
    ::testing::Values(CommitCase{"BeforeTheMark", Point::Resize, "\\EVIDENCE.hotovo", true},
                      CommitCase{"WithTheMarkMade", Point::Write, "\\EVIDENCE.hotovo", false},
                      CommitCase{"AtTheJournalsRemoval", Point::Delete, "\\EVIDENCE.jnl", false},
                      CommitCase{"AtTheMarksRemoval", Point::Delete, "\\EVIDENCE.hotovo", false}),
    [](const ::testing::TestParamInfo<CommitCase>& c) { return std::string(c.param.name); });

// A run that dies while it puts a table back, at any of its renames and
// deletions: whatever it left, the next start gives the table as it was before,
// and the agenda's history keeps no line of the run that was undone (a line left
// would take the records for added and hold back the next append).
TEST_F(UnfinishedTablesTest, PutBackCutShortLeavesNoHistoryLineOfTheUndoneRun) {
    const struct {
        const char* name;
        // Leaves the table with its history line written and without its commit,
        // then runs what puts it back with `hook` set.
        std::function<void(const platform::testpoints::Hook& hook)> putBack;
    } cases[] = {
        {"at the next start",
         [this](const platform::testpoints::Hook& hook) {
             LeaveADeadRun(Append, Point::Resize, "\\EVIDENCE.hotovo");
             platform::testpoints::SetHook(hook);
             Run(TableId::Uzivatele, Overwrite, false);
         }},
        {"in the run, its last flush refused",
         [this](const platform::testpoints::Hook& hook) {
             // The history's write after the table's journal is the table's line.
             bool journaled = false, lineWritten = false;
             platform::testpoints::SetHook([&](Point point, const std::string& path) {
                 if (point != Point::Flush) return;
                 journaled = journaled || path.ends_with("\\EVIDENCE.jnl.part");
                 lineWritten = lineWritten || (journaled && path.ends_with("\\PREVODY.txt.part"));
                 if (lineWritten && path.ends_with("\\DATA\\EVIDENCE.DBF")) {
                     platform::testpoints::SetHook(hook);
                     throw std::runtime_error("flush refused");
                 }
             });
             Run(TableId::Doklady, Append, false);
         }},
    };
    auto linesOfTable = [this] {
        int lines = 0;
        for (const convert::HistoryEntry& entry : convert::ReadHistory(appDir + "DATA\\").entries)
            lines += !entry.isRun && entry.table.table == "EVIDENCE";
        return lines;
    };
    for (const auto& c : cases) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(c.name) + ", died at step " + std::to_string(n));
            fs::remove_all(HostFile("DATA"));
            fs::create_directories(HostFile("DATA"));
            PutIndex("EVIDENCE", "CDOKL");
            ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
            const auto before = TableFiles("EVIDENCE");
            // The agenda as the disk had it at the put-back's n-th rename or
            // deletion; the steps of the next table (and of the run's end) are not
            // the put-back's.
            int seen = 0;
            bool died = false;
            c.putBack([&](Point point, const std::string& path) {
                if (died || (point != Point::Rename && point != Point::Delete)) return;
                if (path.find("UZIVATEL") != std::string::npos || path.ends_with("\\PREVOD.LCK")) return;
                if (++seen != n) return;
                CopyTree(HostFile("DATA"), HostFile("DEAD"));
                died = true;
            });
            platform::testpoints::ClearHook();
            if (!died) break;
            fs::remove_all(HostFile("DATA"));
            fs::rename(HostFile("DEAD"), HostFile("DATA"));
            messages.clear();

            EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
            EXPECT_EQ(TableFiles("EVIDENCE"), before);
            EXPECT_EQ(linesOfTable(), 1);
            EXPECT_EQ(JournalFilesLeft(), std::vector<std::string>{});
        }
    }
}

// Another program holds the journal open just as the table is finished: the table
// stays finished, and a journal that does not come free in time stays for the next
// start, which removes it without putting anything back.
TEST_F(UnfinishedTablesTest, JournalHeldAtTheCommitLeavesTheTableFinished) {
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    for (const int refusals : {3, -1}) {
        SCOPED_TRACE(refusals);
        // Held from the commit on (a hold before it would stop the backup).
        platform::testpoints::SetHook([refusals](Point point, const std::string& path) {
            if (point == Point::Resize && path.ends_with("\\EVIDENCE.hotovo"))
                platform::faults::HoldFile("EVIDENCE.jnl", refusals);
        });
        EXPECT_TRUE(Run(TableId::Doklady, Append, false));
        platform::testpoints::ClearHook();
        const bool released = platform::faults::HeldRefusals() == refusals;
        platform::faults::HoldFile({});
        EXPECT_TRUE(released || refusals < 0);
        const auto converted = TableFiles("EVIDENCE");
        const auto lines = TableLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(messages, std::vector<std::string>{});
        if (refusals > 0) {
            EXPECT_EQ(lines.back().find(Cp("záznam o převodu")), std::string::npos);
            EXPECT_EQ(JournalFilesLeft(), std::vector<std::string>{});
            continue;
        }
        ASSERT_NE(DeadBackup(), fs::path());
        const std::string journal = TargetWin("ZALOHA\\" + DeadBackup().filename().string() + "\\EVIDENCE.jnl");
        EXPECT_EQ(lines.back(), Cp(" - záznam o převodu ") + journal +
                                    Cp(" se nepodařilo odstranit (odstranění deníku převodu EVIDENCE.jnl: ") +
                                    platform::faults::HeldFileText() +
                                    Cp("); odstraní se při příštím převodu do agendy"));
        EXPECT_EQ(LogLines().back().rfind(Cp("Import ukončen "), 0), 0u);

        // The next start: nothing goes back, nothing is said, the leftovers go.
        EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
        EXPECT_EQ(TableFiles("EVIDENCE"), converted);
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_EQ(TableLines().size(), 4u);
        EXPECT_EQ(JournalFilesLeft(), std::vector<std::string>{});
    }
}

// The put-back never destroys: what it replaces (the half table) or removes (a
// table the dead run made) is moved into the backup, and the line and the box say
// where. A run that died long ago is put back all the same.
TEST_F(UnfinishedTablesTest, PutBackKeepsWhatItReplaces) {
    for (const bool tableBefore : {true, false}) {
        SCOPED_TRACE(tableBefore ? "a table there before" : "a table made by the dead run");
        fs::remove_all(HostFile("DATA"));
        fs::create_directories(HostFile("DATA"));
        if (tableBefore) {
            ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
        }
        const auto before = TableFiles("EVIDENCE");
        LeaveADeadRun(Overwrite, Point::Write, "\\DATA\\EVIDENCE.DBF", 2);
        MoveTimesBack(std::chrono::hours(1));
        const auto half = TableFiles("EVIDENCE");
        const fs::path backup = DeadBackup();

        EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
        EXPECT_EQ(TableFiles("EVIDENCE"), before);
        // The half made data file is kept as the dead run left it.
        const std::string aside = "ZALOHA\\" + backup.filename().string() + "\\pred-vracenim\\";
        EXPECT_EQ(ReadHostFile("DATA/ZALOHA/" + backup.filename().string() + "/pred-vracenim/EVIDENCE.DBF"),
                  half.at("EVIDENCE.DBF"));
        const auto lines = TableLines();
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], Cp(" - tabulka EVIDENCE byla vrácena do stavu před převodem: předchozí převod nebyl "
                               "dokončen (ZALOHA\\") +
                                backup.filename().string() + Cp("\\); soubory, které vrácení nahradilo, jsou v ") +
                                aside);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].ends_with(Cp("\nSoubory, které vrácení nahradilo, jsou ve složce ") + TargetShown(aside)))
            << messages[0];
        messages.clear();
    }
}

// Files changed after the dead run last did anything (the new version went on with
// the table; a table put in place by hand) are not put back: the line and the box
// say what changed and where the saved files are, the table's journal stays, and
// only that table is held back until the user has dealt with it.
TEST_F(UnfinishedTablesTest, TableChangedSinceTheDeadRunIsNotPutBack) {
    const struct {
        const char* name;
        std::chrono::hours changedAgo;  // the data file's time of last change, from now
    } cases[] = {{"written after the run ended", std::chrono::hours(0)},
                 {"put in place by hand, with an older time", std::chrono::hours(48)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(HostFile("DATA"));
        fs::create_directories(HostFile("DATA"));
        ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
        LeaveADeadRun(Append);
        MoveTimesBack(std::chrono::hours(1));
        const fs::path data = Target("EVIDENCE.DBF");
        std::ofstream(data, std::ios::binary | std::ios::app) << "one more record";
        fs::last_write_time(data, fs::file_time_type::clock::now() - c.changedAgo);
        const auto changed = TableFiles("EVIDENCE");
        const fs::path backup = DeadBackup();
        const std::string journal = TargetWin("ZALOHA\\" + backup.filename().string() + "\\EVIDENCE.jnl");
        const std::string found = "EVIDENCE.DBF (" + std::to_string(fs::file_size(data)) + Cp(" bajtů, změněn ");

        EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
        EXPECT_EQ(TableFiles("EVIDENCE"), changed);
        EXPECT_TRUE(fs::exists(backup / "EVIDENCE.jnl"));
        auto lines = TableLines();
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_TRUE(lines[0].starts_with(Cp(" - tabulka EVIDENCE nebyla vrácena do stavu před převodem: její soubory "
                                            "se od nedokončeného převodu změnily: ") +
                                         found))
            << lines[0];
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].starts_with(Cp("Předchozí převod do této agendy nebyl dokončen, ale soubory tabulky "
                                               "EVIDENCE se od té doby změnily: ") +
                                            found))
            << messages[0];
        EXPECT_NE(messages[0].find(Cp("jsou v záloze ") + TargetShown("ZALOHA\\" + backup.filename().string() + "\\") +
                                   Cp(", záznam o převodu v souboru ") + platform::ShownPath(journal) + ".\n"),
                  std::string::npos);
        messages.clear();

        // The table itself is left alone, the rest of the agenda is not; a trial says so too.
        const std::string leftAlone =
            Cp(" - tabulka EVIDENCE zůstala beze změny: platí pro ni záznam o nedokončeném převodu ") + journal;
        const TrialLines trial = TrialOf(MakeJob(Append, false), {TableId::Doklady});
        EXPECT_FALSE(trial.complete);
        EXPECT_NE(std::find(trial.lines.begin(), trial.lines.end(), leftAlone), trial.lines.end())
            << ::testing::PrintToString(trial.lines);
        EXPECT_FALSE(Run(TableId::Doklady, Append, false));
        EXPECT_EQ(TableFiles("EVIDENCE"), changed);
        lines = TableLines();
        EXPECT_EQ(lines.at(lines.size() - 1), leftAlone);
        messages.clear();

        // The user keeps the table as it is: without the journal it converts.
        fs::remove(backup / "EVIDENCE.jnl");
        EXPECT_TRUE(Run(TableId::Doklady, Append, false));
        EXPECT_EQ(messages, std::vector<std::string>{});
    }
}

// A put-back cannot work through a link, nor between two file systems: such a
// table is refused before it changes, with the file and the reason.
TEST_F(UnfinishedTablesTest, TableThatCouldNotBePutBackIsRefusedBeforeItChanges) {
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    fs::create_directories(HostFile("ELSEWHERE"));
    fs::rename(Target("EVIDENCE.DBF"), HostFile("ELSEWHERE/EVIDENCE.DBF"));
    const std::string link = Cp("EVIDENCE.DBF: soubor je odkaz na jiný soubor nebo další jméno téhož souboru; vrácení "
                                "zálohy by jej nevrátilo, a proto se tabulka nepřevádí");
    const struct {
        const char* name;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"symbolic link", [&] { fs::create_symlink(HostFile("ELSEWHERE/EVIDENCE.DBF"), Target("EVIDENCE.DBF")); }, link},
        {"hard link", [&] { fs::create_hard_link(HostFile("ELSEWHERE/EVIDENCE.DBF"), Target("EVIDENCE.DBF")); }, link},
    };
    const std::string table = ReadHostFile("ELSEWHERE/EVIDENCE.DBF");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        messages.clear();
        EXPECT_FALSE(Run(TableId::Doklady, Append, false));
        EXPECT_EQ(ReadHostFile("ELSEWHERE/EVIDENCE.DBF"), table);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], Cp("Zálohu tabulky EVIDENCE nelze vytvořit, tabulka zůstala beze změny: ") + c.reason +
                                   Cp("\nPřevod skončil."));
        fs::remove(Target("EVIDENCE.DBF"));
    }
    fs::rename(HostFile("ELSEWHERE/EVIDENCE.DBF"), Target("EVIDENCE.DBF"));

    // The backups on another file system (a link to a folder there), where one can be had.
    const fs::path other = fs::path("/dev/shm") / ("konverze-" + fs::path(HostFile("")).parent_path().filename().string());
    std::error_code error;
    if (!fs::create_directories(other, error) || fs::status(other).type() != fs::file_type::directory)
        GTEST_SKIP() << "no other file system at /dev/shm";
    struct stat here {}, there {};
    ::stat(HostFile("DATA").c_str(), &here);
    ::stat(other.c_str(), &there);
    if (here.st_dev == there.st_dev) {
        fs::remove_all(other);
        GTEST_SKIP() << "/dev/shm is on the same file system";
    }
    fs::remove_all(Target("ZALOHA"));
    fs::create_directory_symlink(other, Target("ZALOHA"));
    const auto before = TableFiles("EVIDENCE");
    messages.clear();
    EXPECT_FALSE(Run(TableId::Doklady, Append, false));
    EXPECT_EQ(TableFiles("EVIDENCE"), before);
    EXPECT_EQ(messages, std::vector<std::string>{
                            Cp("Zálohu tabulky EVIDENCE nelze vytvořit, tabulka zůstala beze změny: ZALOHA: složka záloh "
                               "je na jiném souborovém systému než tabulka; zálohu by nešlo vrátit přejmenováním, a "
                               "proto se tabulka nepřevádí\nPřevod skončil.")});
    fs::remove_all(other);
}

// The journal held open by another program while a failed table goes back. Held
// before the put-back marks it (Windows then refuses to rename it), nothing is
// touched and the journal stays, so the next start puts the table back; held
// after, the table is back and only the journal waits for the next start.
TEST_F(UnfinishedTablesTest, JournalHeldDuringAPutBackKeepsTheTableWhole) {
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    const auto before = TableFiles("EVIDENCE");
    for (const std::string held : {"EVIDENCE.jnl", "EVIDENCE.vraceni.jnl"}) {
        SCOPED_TRACE(held);
        messages.clear();
        platform::testpoints::SetHook([&held](Point point, const std::string& path) {
            if (point != Point::Write || !path.ends_with("\\DATA\\EVIDENCE.DBF")) return;
            platform::faults::HoldFile(held);
            platform::faults::FailWritesTo("\\DATA\\EVIDENCE.DBF");
        });
        EXPECT_FALSE(Run(TableId::Doklady, Append, false));
        platform::testpoints::ClearHook();
        platform::faults::Disarm();
        platform::faults::HoldFile({});
        ASSERT_NE(DeadBackup().empty(), held == "EVIDENCE.jnl");
        const auto lines = TableLines();
        ASSERT_EQ(messages.size(), 1u);
        if (held == "EVIDENCE.jnl") {
            // Left as the failed write left it, with its journal whole.
            EXPECT_NE(TableFiles("EVIDENCE"), before);
            const std::string reason = Cp("zápis deníku převodu EVIDENCE.jnl: ") + platform::faults::HeldFileText();
            EXPECT_EQ(lines.back(), Cp(" - tabulku EVIDENCE se nepodařilo vrátit do stavu před převodem: ") + reason);
            EXPECT_NE(messages[0].find(reason), std::string::npos) << messages[0];
        } else {
            EXPECT_EQ(TableFiles("EVIDENCE"), before);
            EXPECT_EQ(lines.back().rfind(Cp(" - záznam o převodu ")), 0u) << lines.back();
            EXPECT_NE(lines.back().find(Cp("EVIDENCE.vraceni.jnl se nepodařilo odstranit (odstranění deníku převodu "
                                           "EVIDENCE.vraceni.jnl: ") +
                                        platform::faults::HeldFileText()),
                      std::string::npos);
        }

        // The next start finishes what is left; then the table converts again.
        messages.clear();
        EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
        EXPECT_EQ(TableFiles("EVIDENCE"), before);
        EXPECT_EQ(JournalFilesLeft(), std::vector<std::string>{});
    }
}

// A saved copy held open by another program while a failed table goes back: a
// hold let go in a moment only delays the put-back; one that lasts leaves the
// journal, the box names the copy and the system's words, and the next start puts
// the table back whole.
TEST_F(UnfinishedTablesTest, SavedCopyHeldDuringAPutBackKeepsTheTableWhole) {
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    const auto before = TableFiles("EVIDENCE");
    for (const int refusals : {3, -1}) {
        SCOPED_TRACE(refusals);
        messages.clear();
        platform::testpoints::SetHook([refusals](Point point, const std::string& path) {
            if (point != Point::Write || !path.ends_with("\\DATA\\EVIDENCE.DBF")) return;
            platform::faults::HoldFile("EVIDENCE.DBT", refusals);
            platform::faults::FailWritesTo("\\DATA\\EVIDENCE.DBF");
        });
        EXPECT_FALSE(Run(TableId::Doklady, Append, false));
        platform::testpoints::ClearHook();
        platform::faults::Disarm();
        const int refused = platform::faults::HeldRefusals();
        platform::faults::HoldFile({});
        ASSERT_EQ(messages.size(), 1u);
        if (refusals > 0) {
            EXPECT_EQ(refused, refusals);
            EXPECT_EQ(TableFiles("EVIDENCE"), before);
            EXPECT_TRUE(DeadBackup().empty());
            EXPECT_EQ(messages[0].find(platform::faults::HeldFileText()), std::string::npos) << messages[0];
            continue;
        }
        const std::string reason = Cp("vrácení zálohy EVIDENCE.DBT: ") + platform::faults::HeldFileText();
        EXPECT_EQ(TableLines().back(), Cp(" - tabulku EVIDENCE se nepodařilo vrátit do stavu před převodem: ") + reason);
        EXPECT_NE(messages[0].find(reason), std::string::npos) << messages[0];
        // The journal stays, under the name of a put-back under way.
        const auto left = JournalFilesLeft();
        EXPECT_NE(std::find(left.begin(), left.end(), "EVIDENCE.vraceni.jnl"), left.end());

        messages.clear();
        EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
        EXPECT_EQ(TableFiles("EVIDENCE"), before);
        EXPECT_EQ(JournalFilesLeft(), std::vector<std::string>{});
    }
}

TEST_F(UnfinishedTablesTest, RunIntoAnAgendaThatAnotherRunHoldsTouchesNothing) {
    ASSERT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    std::ofstream(HostFile("import.log"), std::ios::binary) << "the other run's log\r\n";
    const auto before = AllFiles();
    convert::AgendaLock other;
    ASSERT_TRUE(other.Enter(appDir + "DATA\\"));

    EXPECT_FALSE(Run(TableId::Uzivatele, Overwrite, false));
    EXPECT_EQ(AllFiles(), before);
    EXPECT_EQ(ReadHostFile("import.log"), "the other run's log\r\n");
    EXPECT_EQ(messages, std::vector<std::string>{Cp("Do agendy ") + platform::ShownPath(appDir + "DATA\\") +
                                                 Cp(" již probíhá převod (z tohoto nebo jiného počítače).\nTento převod "
                                                    "nic nezměnil. Spusťte jej znovu, až probíhající převod skončí.")});
    other.Leave();
    EXPECT_TRUE(LeftInBackupFolder().empty());
    EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
}

} // namespace
