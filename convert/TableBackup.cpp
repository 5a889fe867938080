#include "convert/TableBackup.h"

#include "convert/ConvertTexts.h"
#include "convert/FailureReason.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Flush.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
#include "support/FileNames.h"
#include "support/Files.h"

namespace convert {
namespace {

const char* const Extensions[] = {".DBF", ".DBT", ".idx"};
const char* const PartEnd = ".part";

// The folder above a folder path that ends in a backslash.
std::string ParentOf(const std::string& folder) { return support::FileFolder(folder.substr(0, folder.size() - 1)); }

} // namespace

std::string BackupRoot(const std::string& targetDir) { return targetDir + "ZALOHA\\"; }

std::string NewBackupFolder(const std::string& targetDir) {
    const std::string base = BackupRoot(targetDir) + platform::FormatDateTime("yyyymmdd-hhnnss", platform::Now());
    std::string folder = base;
    for (int n = 2; platform::FolderExists(folder) || platform::FileExists(folder); ++n)
        folder = base + "-" + std::to_string(n);
    return folder + "\\";
}

TableBackup::TableBackup(std::string targetDir, std::string table, std::string backupFolder, std::string runStart)
    : targetDir_(std::move(targetDir)),
      table_(std::move(table)),
      backupFolder_(std::move(backupFolder)),
      runStart_(std::move(runStart)) {
    for (const char* extension : Extensions) entries_.push_back({targetDir_ + table_ + extension, false, ""});
}

TableBackup::TableBackup(std::string targetDir, std::string backupFolder, const Journal& journal)
    : targetDir_(std::move(targetDir)),
      table_(journal.table),
      backupFolder_(std::move(backupFolder)),
      runStart_(journal.runStart),
      journaled_(true),
      puttingBack_(journal.puttingBack) {
    for (const JournalFile& file : journal.files)
        entries_.push_back({targetDir_ + file.name, file.existed, file.existed ? backupFolder_ + file.copy : ""});
}

Journal TableBackup::MakeJournal() const {
    Journal journal{targetDir_, table_, runStart_, false, {}};
    for (const Entry& entry : entries_)
        journal.files.push_back({support::BareFileName(entry.target), entry.existed,
                                 entry.existed ? support::BareFileName(entry.copy) : ""});
    return journal;
}

void TableBackup::Fail() { failure_ = FailureReason(); }

bool TableBackup::Save() {
    for (Entry& entry : entries_) entry.existed = platform::FileExists(entry.target);
    // The journal lives in the backup folder even when there is nothing to copy:
    // a template copied into place must go again after a run that dies.
    const bool newFolder = !platform::FolderExists(backupFolder_);
    if (!platform::CreateFolder(backupFolder_)) {
        Fail();
        return false;
    }
    for (Entry& entry : entries_) {
        if (!entry.existed) continue;
        // Made under a temporary name, so that a run that dies while copying
        // leaves no half copy that looks like a backup. Flushed before its rights
        // are copied: a read-only file cannot be flushed on Windows.
        const std::string copy = backupFolder_ + support::BareFileName(entry.target);
        const std::string part = copy + PartEnd;
        if (!support::CopyDataFile(entry.target, part) || !platform::FlushFile(part) ||
            !platform::CopyFileAttributes(entry.target, part) || !platform::RenameFile(part, copy)) {
            Fail();
            platform::DeleteFile(part);
            Discard();
            return false;
        }
        entry.copy = copy;
    }
    // The folders above a new backup folder hold its entry; the journal's write
    // flushes the backup folder itself, with the copies' entries.
    const bool placed = !newFolder || (platform::FlushFolder(ParentOf(backupFolder_)) &&
                                       platform::FlushFolder(ParentOf(ParentOf(backupFolder_))));
    if (!placed || !WriteJournal(JournalPath(backupFolder_, table_), MakeJournal())) {
        Fail();
        Discard();
        return false;
    }
    journaled_ = true;
    return true;
}

bool TableBackup::Finish() {
    for (const Entry& entry : entries_) {
        if (platform::FileExists(entry.target) && !platform::FlushFile(entry.target)) {
            failure_ = FailureReason() + " (" + entry.target + ")";
            return false;
        }
    }
    // The folder holds the entries of a copied template.
    if (!platform::FlushFolder(targetDir_) || (journaled_ && !RemoveJournal(JournalPath(backupFolder_, table_)))) {
        Fail();
        return false;
    }
    journaled_ = false;
    DropEmptyFolder();
    return true;
}

void TableBackup::Discard() {
    RemoveCreatedFiles();
    // The journal before the copies: a journal never names a copy that is gone.
    if (journaled_) RemoveJournal(JournalPath(backupFolder_, table_));
    journaled_ = false;
    for (Entry& entry : entries_) {
        if (!entry.copy.empty()) platform::DeleteFile(entry.copy);
        entry.copy.clear();
    }
    DropEmptyFolder();
}

// Every file that has to come back can: its copy is there and can be read, or,
// once the put-back has begun, the file is back already.
bool TableBackup::CopiesReadable() {
    const auto& texts = Texts();
    for (const Entry& entry : entries_) {
        if (!entry.existed) continue;
        if (!platform::FileExists(entry.copy)) {
            if (puttingBack_ && platform::FileExists(entry.target)) continue;
            failure_ = texts.savedFileMissing + entry.copy;
            return false;
        }
        platform::File copy;
        if (!copy.Open(entry.copy, platform::Access::Read, platform::Share::DenyNone)) {
            failure_ = texts.savedFileLine + entry.copy + texts.savedFileUnreadable + FailureReason();
            return false;
        }
    }
    return true;
}

bool TableBackup::Restore() {
    if (!CopiesReadable()) return false;
    // Marked first, so that a put-back cut short knows which files are back.
    // Without the mark (nothing more can be written) the put-back still goes on.
    if (journaled_ && !puttingBack_) puttingBack_ = MarkPuttingBack(backupFolder_, table_);
    RemoveCreatedFiles();
    bool restored = true;
    for (Entry& entry : entries_) {
        if (!entry.existed || !platform::FileExists(entry.copy)) continue;
        if (!platform::RenameFile(entry.copy, entry.target)) {
            Fail();
            restored = false;
            continue;
        }
        entry.copy.clear();
    }
    if (!restored) return false;
    if (!platform::FlushFolder(targetDir_)) {
        Fail();
        return false;
    }
    if (journaled_ && !RemoveJournal(JournalPath(backupFolder_, table_, puttingBack_))) {
        Fail();
        return false;
    }
    journaled_ = false;
    DropEmptyFolder();
    return true;
}

void TableBackup::RemoveCreatedFiles() {
    for (const Entry& entry : entries_) {
        if (!entry.existed && platform::FileExists(entry.target)) platform::DeleteFile(entry.target);
        // A template copy that did not reach its place.
        const std::string part = entry.target + PartEnd;
        if (platform::FileExists(part)) platform::DeleteFile(part);
    }
}

// A folder that holds no backup says nothing; the ZALOHA folder above it goes
// too when it is left empty.
void TableBackup::DropEmptyFolder() {
    if (!platform::DeleteEmptyFolder(backupFolder_)) return;
    platform::DeleteEmptyFolder(ParentOf(backupFolder_));
}

} // namespace convert
