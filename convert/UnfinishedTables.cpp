#include "convert/RunLog.h"
#include "convert/UnfinishedTables.h"

#include <vector>

#include "convert/AgendaLock.h"
#include "convert/ConvertTexts.h"
#include "convert/HeldFiles.h"
#include "convert/RunHistory.h"
#include "convert/RunJournal.h"
#include "convert/TableBackup.h"
#include "platform/Dropped.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Path.h"

namespace convert {
namespace {

struct FoundJournal {
    std::string backupName;  // the backup folder's name
    std::string folder;      // the backup folder
    std::string name;        // the journal's file name
    std::string table;       // from the name
};

// The table is back; the log and a box say so, with the run it came from and
// where the files it replaced went.
void ReportPutBack(const FoundJournal& found, const std::string& table, const TableBackup& backup,
                   Reporter& reporter) {
    const auto& texts = Texts();
    std::string line = texts.restoredLine + table + texts.restoredAs + ": " + texts.unfinishedRun + " (ZALOHA\\" +
                       found.backupName + "\\)";
    std::string box = texts.unfinishedBox + texts.tableWord + table + texts.restoredAs + ".";
    if (platform::FolderExists(found.folder)) box += "\n" + texts.unfinishedBackupIn + platform::ShownPath(found.folder);
    if (!backup.MovedAsideTo().empty()) {
        line += texts.movedAsideLine + backup.MovedAsideTo().substr(backup.TargetDir().size());
        box += "\n" + texts.movedAsideBox + platform::ShownPath(backup.MovedAsideTo());
    }
    reporter.ShowState(line);
    if (!backup.Note().empty()) reporter.ShowState(backup.Note());
    reporter.ShowMessage(box);
}

// The table could not be put back: what state it is in, where its backup is, and
// that no run goes into the agenda until the user has dealt with it.
void ReportStuck(const std::string& table, const std::string& reason, const std::string& backupFolder,
                 const std::string& journalPath, Reporter& reporter) {
    const auto& texts = Texts();
    reporter.ShowState(texts.notRestoredLine + table + texts.notRestored + reason);
    reporter.ShowMessage(texts.unfinishedFailedBox + table + texts.notRestored + reason + "\n" + texts.tableWord +
                              table + texts.partlyConverted + platform::ShownPath(backupFolder) + texts.journalIn + platform::ShownPath(journalPath) + ".\n" +
                              texts.agendaRefused);
}

// The table's files changed after the dead run: they stay as they are, and the
// user decides which state to keep.
void ReportChanged(const std::string& table, const std::string& changes, const std::string& backupFolder,
                   const std::string& journalPath, Reporter& reporter) {
    const auto& texts = Texts();
    reporter.ShowState(texts.restoredLine + table + texts.changedNotRestored + changes);
    reporter.ShowMessage(texts.changedBox + table + texts.changedSince + changes + ".\n" + texts.changedKept +
                         platform::ShownPath(backupFolder) + texts.journalIn + platform::ShownPath(journalPath) + ".\n" + texts.tableWord + table +
                         texts.changedWhatToDo);
}

// Every journal in the agenda's backup folders that still stands: one beside its
// table's commit mark is a leftover of a finished table (rule J4).
std::vector<FoundJournal> Journals(const std::string& targetDir) {
    std::vector<FoundJournal> journals;
    const std::string root = BackupRoot(targetDir);
    for (const std::string& backupName : platform::FolderEntries(root, platform::EntryKind::Folders)) {
        const std::string folder = root + backupName + "\\";
        for (const std::string& name : platform::FolderEntries(folder, platform::EntryKind::Files)) {
            if (!IsJournalName(name)) continue;
            const std::string table = TableOfJournal(name);
            const bool leftover =
                platform::EqualUpperAscii(name, JournalPath("", table)) && platform::FileExists(CommitMarkPath(folder, table));
            if (!leftover) journals.push_back({backupName, folder, name, table});
        }
    }
    return journals;
}

// Files that a dead run had not finished in its backup folder: a journal (the
// table was not touched yet) or a saved copy under their temporary names. They go,
// and the folder too when nothing else is in it. The leftovers of finished tables
// go too: the journal beside a commit mark first, then the mark; a sign of life
// without its journal. A journal that cannot go yet is said in one line. Rules J2,
// J6.
void RemoveUnfinishedFiles(const std::string& targetDir, Reporter& reporter) {
    const auto& texts = Texts();
    const std::string root = BackupRoot(targetDir);
    for (const std::string& backupName : platform::FolderEntries(root, platform::EntryKind::Folders)) {
        const std::string folder = root + backupName + "\\";
        for (const std::string& name : platform::FolderEntries(folder, platform::EntryKind::Files)) {
            // What cannot go now is met again at the next start.
            if (IsUnfinishedName(name)) platform::Drop(platform::DeleteFile(folder + name), platform::Dropped::Tidying);
            if (const std::string table = TableOfCommitMark(name); !table.empty()) {
                const std::string journal = JournalPath(folder, table);
                if (platform::FileExists(journal)) {
                    if (platform::Result removed = RemoveJournal(journal); !removed) {
                        reporter.ShowState(texts.journalLeftLine + journal + texts.journalLeft + removed.Reason() +
                                               texts.journalLeftEnd);
                        continue;
                    }
                }
                if (!platform::FileExists(JournalPath(folder, table, true)))
                    platform::Drop(DeleteWhenFree(folder + name), platform::Dropped::Tidying);
            }
        }
        for (const std::string& name : platform::FolderEntries(folder, platform::EntryKind::Files)) {
            const std::string table = TableOfSign(name);
            if (!table.empty() && !platform::FileExists(JournalPath(folder, table)) &&
                !platform::FileExists(JournalPath(folder, table, true)))
                platform::Drop(DeleteWhenFree(folder + name), platform::Dropped::Tidying);
        }
        platform::Drop(platform::DeleteEmptyFolder(folder), platform::Dropped::Tidying);
    }
}

} // namespace

platform::Result PutBackUnfinished(const std::string& targetDir, Reporter& reporter) {
    const auto& texts = Texts();
    RemoveUnfinishedFiles(targetDir, reporter);
    for (const FoundJournal& found : Journals(targetDir)) {
        const std::string journalPath = found.folder + found.name;
        // A journal that cannot be used stops the agenda (rule J10).
        const platform::Expected<Journal> read = ReadJournal(journalPath);
        if (!read) {
            const std::string reason = texts.journalWord + journalPath + texts.journalUnusable + read.Status().What();
            ReportStuck(found.table, reason, found.folder, journalPath, reporter);
            return platform::Result::Failure(journalPath, found.table + ": " + reason);
        }
        const Journal& journal = *read;
        TableBackup backup(targetDir, found.folder, journal);
        // Changed since the dead run: kept as it is, the rest goes on (rule J7).
        if (const std::string changes = backup.ChangesSinceRunEnded(journalPath); !changes.empty()) {
            ReportChanged(journal.table, changes, found.folder, journalPath, reporter);
            continue;
        }
        // The dead run's line goes before the files move, while the journal stands (rule J5).
        WithdrawConvertedTable(targetDir, found.folder, journal.runStart, journal.table, reporter);
        if (const platform::Result restored = backup.Restore(); !restored) {
            ReportStuck(journal.table, restored.Reason(), found.folder, journalPath, reporter);
            return platform::Result::Failure(journalPath, journal.table + ": " + restored.Reason());
        }
        ReportPutBack(found, journal.table, backup, reporter);
    }
    return {};
}

bool HasUnfinishedTables(const std::string& targetDir) { return !Journals(targetDir).empty(); }

std::vector<UnfinishedTable> LookAtUnfinished(const std::string& targetDir) {
    const auto& texts = Texts();
    std::vector<UnfinishedTable> tables;
    for (const FoundJournal& found : Journals(targetDir)) {
        const std::string journalPath = found.folder + found.name;
        const platform::Expected<Journal> read = ReadJournal(journalPath);
        if (!read) {
            tables.push_back({found.table, found.backupName,
                              texts.journalWord + journalPath + texts.journalUnusable + read.Status().What()});
            continue;
        }
        const Journal& journal = *read;
        TableBackup backup(targetDir, found.folder, journal);
        if (!backup.ChangesSinceRunEnded(journalPath).empty()) {
            tables.push_back({journal.table, found.backupName, {}, true});
            continue;
        }
        // Empty when they match: a success has no reason.
        tables.push_back({journal.table, found.backupName, backup.CopiesMatch().Reason()});
    }
    return tables;
}

std::string UnfinishedJournalOf(const std::string& targetDir, const std::string& table) {
    // Rule J7: a table whose journal stands is not converted.
    for (const FoundJournal& found : Journals(targetDir))
        if (platform::EqualUpperAscii(found.table, table)) return found.folder + found.name;
    return {};
}

std::string ChangedJournalOf(const std::string& targetDir, const std::string& table) {
    for (const FoundJournal& found : Journals(targetDir)) {
        if (!platform::EqualUpperAscii(found.table, table)) continue;
        const std::string journalPath = found.folder + found.name;
        const platform::Expected<Journal> journal = ReadJournal(journalPath);
        if (!journal) continue;
        if (!TableBackup(targetDir, found.folder, *journal).ChangesSinceRunEnded(journalPath).empty())
            return journalPath;
    }
    return {};
}

void PutBackUnfinishedOnOpen(const std::string& targetDir, const std::string& logPath, Reporter& reporter) {
    // An agenda without journals is not touched, not even by the lock (rule J12).
    if (!HasUnfinishedTables(targetDir)) return;
    AgendaLock lock;
    if (!lock.Enter(targetDir)) return;
    // What could not be put back the log and a box have said; the run that next
    // enters the agenda meets it again and stops there.
    LoggedReporter logged(reporter, logPath);
    platform::Drop(PutBackUnfinished(targetDir, logged), platform::Dropped::MetAgain);
}

} // namespace convert
