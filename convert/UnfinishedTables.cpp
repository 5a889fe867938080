#include "convert/UnfinishedTables.h"

#include <utility>
#include <vector>

#include "convert/AgendaLock.h"
#include "convert/ConvertTexts.h"
#include "convert/RunHistory.h"
#include "convert/RunJournal.h"
#include "convert/TableBackup.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Dropped.h"

namespace convert {
namespace {

// The table is back; the log and a box say so, with the run it came from.
void ReportPutBack(const std::string& table, const std::string& backupName, const std::string& backupFolder,
                   Reporter& reporter) {
    const auto& texts = Texts();
    reporter.ShowState(-1, texts.restoredLine + table + texts.restoredAs + ": " + texts.unfinishedRun + " (ZALOHA\\" +
                               backupName + "\\)");
    std::string box = texts.unfinishedBox + texts.tableWord + table + texts.restoredAs + ".";
    if (platform::FolderExists(backupFolder)) box += "\n" + texts.unfinishedBackupIn + backupFolder;
    reporter.ShowMessage(box);
}

// The table could not be put back: what state it is in, where its backup is, and
// that no run goes into the agenda until the user has dealt with it.
void ReportStuck(const std::string& table, const std::string& reason, const std::string& backupFolder,
                 const std::string& journalPath, Reporter& reporter) {
    const auto& texts = Texts();
    reporter.ShowState(-1, texts.notRestoredLine + table + texts.notRestored + reason);
    reporter.ShowMessage(texts.unfinishedFailedBox + table + texts.notRestored + reason + "\n" + texts.tableWord +
                              table + texts.partlyConverted + backupFolder + texts.journalIn + journalPath + ".\n" +
                              texts.agendaRefused);
}

// Every journal in the agenda's backup folders: the backup folder's name and the journal's.
std::vector<std::pair<std::string, std::string>> Journals(const std::string& targetDir) {
    std::vector<std::pair<std::string, std::string>> journals;
    const std::string root = BackupRoot(targetDir);
    for (const std::string& backupName : platform::FolderEntries(root, platform::EntryKind::Folders))
        for (const std::string& name : platform::FolderEntries(root + backupName + "\\", platform::EntryKind::Files))
            if (IsJournalName(name)) journals.emplace_back(backupName, name);
    return journals;
}

// Files that a dead run had not finished in its backup folder: a journal (the
// table was not touched yet) or a saved copy under their temporary names. They go,
// and the folder too when nothing else is in it.
void RemoveUnfinishedFiles(const std::string& targetDir) {
    const std::string root = BackupRoot(targetDir);
    for (const std::string& backupName : platform::FolderEntries(root, platform::EntryKind::Folders)) {
        const std::string folder = root + backupName + "\\";
        for (const std::string& name : platform::FolderEntries(folder, platform::EntryKind::Files))
            // What cannot go now is met again at the next start.
            if (IsUnfinishedName(name)) platform::Drop(platform::DeleteFile(folder + name), platform::Dropped::Tidying);
        platform::Drop(platform::DeleteEmptyFolder(folder), platform::Dropped::Tidying);
    }
}

} // namespace

bool PutBackUnfinished(const std::string& targetDir, Reporter& reporter, std::string& why) {
    RemoveUnfinishedFiles(targetDir);
    for (const auto& [backupName, name] : Journals(targetDir)) {
        const std::string backupFolder = BackupRoot(targetDir) + backupName + "\\";
        const std::string journalPath = backupFolder + name;
        Journal journal;
        if (!ReadJournal(journalPath, journal)) {
            const std::string table = name.substr(0, name.find('.'));
            const std::string reason = Texts().journalUnreadable + journalPath;
            ReportStuck(table, reason, backupFolder, journalPath, reporter);
            why = table + ": " + reason;
            return false;
        }
        TableBackup backup(targetDir, backupFolder, journal);
        if (!backup.Restore()) {
            ReportStuck(journal.table, backup.Failure(), backupFolder, journalPath, reporter);
            why = journal.table + ": " + backup.Failure();
            return false;
        }
        WithdrawConvertedTable(targetDir, backupFolder, journal.runStart, journal.table, reporter);
        ReportPutBack(journal.table, backupName, backupFolder, reporter);
    }
    return true;
}

bool HasUnfinishedTables(const std::string& targetDir) { return !Journals(targetDir).empty(); }

void PutBackUnfinishedOnOpen(const std::string& targetDir, Reporter& reporter) {
    // An agenda without journals is not touched, not even by the lock.
    if (!HasUnfinishedTables(targetDir)) return;
    AgendaLock lock;
    if (!lock.Enter(targetDir)) return;
    std::string why;
    PutBackUnfinished(targetDir, reporter, why);
}

} // namespace convert
