#include "convert/TableBackup.h"

#include <atomic>
#include <chrono>

#include "convert/ConvertTexts.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Flush.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
#include "platform/Dropped.h"
#include "support/FileNames.h"
#include "support/Files.h"

namespace convert {
namespace {

const char* const Extensions[] = {".DBF", ".DBT", ".idx"};
const char* const PartEnd = ".part";

std::atomic<TableBackup::Clock*> activeClock{nullptr};

// Adds the seconds from its making to its end to one of the clock's counts.
class Stopwatch {
public:
    explicit Stopwatch(double TableBackup::Clock::*count)
        : clock_(activeClock.load(std::memory_order_relaxed)), count_(count) {
        if (clock_) start_ = std::chrono::steady_clock::now();
    }
    ~Stopwatch() { Stop(); }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;
    void Stop() {
        if (!clock_) return;
        clock_->*count_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        clock_ = nullptr;
    }

private:
    TableBackup::Clock* clock_;
    double TableBackup::Clock::*count_;
    std::chrono::steady_clock::time_point start_{};
};

// The folder above a folder path that ends in a backslash.
std::string ParentOf(const std::string& folder) { return support::FileFolder(folder.substr(0, folder.size() - 1)); }

} // namespace

void TableBackup::SetClock(Clock* clock) { activeClock.store(clock, std::memory_order_relaxed); }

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

void TableBackup::Fail(const platform::Result& failure) {
    failure_ = failure.Reason();
    if (failure_.empty()) failure_ = Texts().writeFailed;
}

bool TableBackup::Save(const std::function<bool()>& stopRequested) {
    Stopwatch watch(&Clock::save);
    for (Entry& entry : entries_) entry.existed = platform::FileExists(entry.target);
    // The journal lives in the backup folder even when there is nothing to copy:
    // a template copied into place must go again after a run that dies.
    const bool newFolder = !platform::FolderExists(backupFolder_);
    if (platform::Result made = platform::CreateFolder(backupFolder_); !made) {
        Fail(made.During(Texts().stepBackup));
        return false;
    }
    for (Entry& entry : entries_) {
        if (!entry.existed) continue;
        // Made under a temporary name, so that a run that dies while copying
        // leaves no half copy that looks like a backup. Flushed before its rights
        // are copied: a read-only file cannot be flushed on Windows.
        const std::string copy = backupFolder_ + support::BareFileName(entry.target);
        const std::string part = copy + PartEnd;
        platform::Result saved = support::CopyDataFile(entry.target, part, stopRequested);
        if (saved) saved = platform::FlushFile(part);
        if (saved) saved = platform::CopyFileAttributes(entry.target, part);
        if (saved) saved = platform::RenameFile(part, copy);
        if (!saved) {
            Fail(saved.ShownAs(part, copy).During(Texts().stepBackup));
            // The half copy goes with the rest; the copy's failure is the reason.
            platform::Drop(platform::DeleteFile(part), platform::Dropped::AfterFailure);
            Discard();
            return false;
        }
        entry.copy = copy;
    }
    // The folders above a new backup folder hold its entry; the journal's write
    // flushes the backup folder itself, with the copies' entries.
    platform::Result placed;
    if (newFolder) placed = platform::FlushFolder(ParentOf(backupFolder_)).During(Texts().stepBackup);
    if (newFolder && placed) placed = platform::FlushFolder(ParentOf(ParentOf(backupFolder_))).During(Texts().stepBackup);
    if (placed) placed = WriteJournal(JournalPath(backupFolder_, table_), MakeJournal());
    if (!placed) {
        Fail(placed);
        Discard();
        return false;
    }
    journaled_ = true;
    return true;
}

bool TableBackup::Finish() {
    Stopwatch flushing(&Clock::flushes);
    for (const Entry& entry : entries_) {
        if (!platform::FileExists(entry.target)) continue;
        if (platform::Result flushed = platform::FlushFile(entry.target); !flushed) {
            Fail(flushed.During(Texts().stepFlush));
            return false;
        }
    }
    // The folder holds the entries of a copied template.
    platform::Result finished = platform::FlushFolder(targetDir_).During(Texts().stepFlush);
    flushing.Stop();
    Stopwatch removing(&Clock::journalRemoval);
    if (finished && journaled_) finished = RemoveJournal(JournalPath(backupFolder_, table_));
    if (!finished) {
        Fail(finished);
        return false;
    }
    journaled_ = false;
    DropEmptyFolder();
    return true;
}

void TableBackup::Discard() {
    // As far as it goes: what stays is found and tidied by the next start.
    RemoveCreatedFiles();
    // The journal before the copies: a journal never names a copy that is gone.
    if (journaled_) platform::Drop(RemoveJournal(JournalPath(backupFolder_, table_)), platform::Dropped::AfterFailure);
    journaled_ = false;
    for (Entry& entry : entries_) {
        if (!entry.copy.empty()) platform::Drop(platform::DeleteFile(entry.copy), platform::Dropped::AfterFailure);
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
        if (platform::Result opened = copy.Open(entry.copy, platform::Access::Read, platform::Share::DenyNone); !opened) {
            failure_ = texts.savedFileLine + entry.copy + texts.savedFileUnreadable + opened.What();
            return false;
        }
    }
    return true;
}

bool TableBackup::Restore() {
    if (!CopiesReadable()) return false;
    // Marked first, so that a put-back cut short knows which files are back.
    // Without the mark (nothing more can be written) the put-back still goes on.
    if (journaled_ && !puttingBack_) puttingBack_ = static_cast<bool>(MarkPuttingBack(backupFolder_, table_));
    RemoveCreatedFiles();
    platform::Result restored;
    for (Entry& entry : entries_) {
        if (!entry.existed || !platform::FileExists(entry.copy)) continue;
        // Every file that can come back does; the first that cannot is the reason.
        if (platform::Result back = platform::RenameFile(entry.copy, entry.target); !back) {
            restored = platform::FirstFailure(std::move(restored), std::move(back.During(Texts().stepRestore)));
            continue;
        }
        entry.copy.clear();
    }
    if (restored) restored = platform::FlushFolder(targetDir_).During(Texts().stepRestore);
    if (restored && journaled_) restored = RemoveJournal(JournalPath(backupFolder_, table_, puttingBack_));
    if (!restored) {
        Fail(restored);
        return false;
    }
    journaled_ = false;
    DropEmptyFolder();
    return true;
}

void TableBackup::RemoveCreatedFiles() {
    for (const Entry& entry : entries_) {
        // A file that cannot go keeps the table from being as it was: Restore's
        // renames and the next start's put-back meet it.
        if (!entry.existed && platform::FileExists(entry.target))
            platform::Drop(platform::DeleteFile(entry.target), platform::Dropped::AfterFailure);
        // A template copy that did not reach its place.
        const std::string part = entry.target + PartEnd;
        if (platform::FileExists(part)) platform::Drop(platform::DeleteFile(part), platform::Dropped::AfterFailure);
    }
}

// A folder that holds no backup says nothing; the ZALOHA folder above it goes
// too when it is left empty.
void TableBackup::DropEmptyFolder() {
    if (!platform::DeleteEmptyFolder(backupFolder_)) return;
    platform::Drop(platform::DeleteEmptyFolder(ParentOf(backupFolder_)), platform::Dropped::Tidying);
}

} // namespace convert
