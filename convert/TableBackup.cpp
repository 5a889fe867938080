#include "convert/TableBackup.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "convert/ConvertTexts.h"
#include "convert/HeldFiles.h"
#include "platform/Dropped.h"
#include "platform/File.h"
#include "platform/FileState.h"
#include "platform/Flush.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
#include "platform/Sha256.h"
#include "support/FileNames.h"
#include "support/Files.h"

namespace convert {
namespace {

const char* const Extensions[] = {".DBF", ".DBT", ".idx"};
const char* const PartEnd = ".part";
const char* const AsideName = "pred-vracenim";

// How often a table under way gives its sign of life, and how far a table file's
// time of last change may lie past the last sign (or before the journal) and still
// be the run's own: a write under way when it died, a clock that counts in steps
// of two seconds (FAT). Rule J7.
constexpr auto SignInterval = std::chrono::seconds(1);
constexpr std::int64_t RunTimeMarginNs = 10'000'000'000LL;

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

// "EVIDENCE.DBF (4096 bajtů, změněn 16.12.2026 15:02:11)"
std::string Described(const std::string& name, const platform::FileState& state) {
    const auto& texts = Texts();
    const double when = platform::LocalDateTimeOfChange(state.changed);
    return name + " (" + Decimal(state.size) + texts.bytes + texts.changedAt + platform::ShortDateText(when) + " " +
           platform::LongTimeText(when) + ")";
}

// A failure as the user is told it: with its reason, or the general one of a
// write when it has none of its own.
platform::Result Reasoned(platform::Result failure) {
    if (!failure.Reason().empty()) return failure;
    return platform::Result::Failure({}, Texts().writeFailed);
}

// A saved copy that the put-back could not use, in words that name it.
platform::Result Unusable(const std::string& what) { return platform::Result::Failure({}, what); }

} // namespace

// Refreshes the sign of life on a thread of its own while the table is under way,
// whatever step the run is in, so that the sign's time is that of the run's end
// when the process dies. A sign that cannot be given now is given at the next
// beat; the journal's safety does not hang on it (rule J7).
class SignOfLife {
public:
    explicit SignOfLife(std::string path) : path_(std::move(path)), thread_([this] { Beat(); }) {}
    ~SignOfLife() {
        {
            std::lock_guard<std::mutex> lock(guard_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    SignOfLife(const SignOfLife&) = delete;
    SignOfLife& operator=(const SignOfLife&) = delete;

private:
    void Beat() {
        std::unique_lock<std::mutex> lock(guard_);
        while (!wake_.wait_for(lock, SignInterval, [this] { return stop_; }))
            platform::Drop(RefreshSign(path_), platform::Dropped::Tidying);
    }

    std::string path_;
    std::mutex guard_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

void TableBackup::SetClock(Clock* clock) { activeClock.store(clock, std::memory_order_relaxed); }

std::string BackupRoot(const std::string& targetDir) { return targetDir + "ZALOHA\\"; }

std::string AsideFolder(const std::string& backupFolder) { return backupFolder + AsideName + "\\"; }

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
    for (const char* extension : Extensions) {
        Entry entry;
        entry.target = targetDir_ + table_ + extension;
        entries_.push_back(std::move(entry));
    }
}

TableBackup::TableBackup(std::string targetDir, std::string backupFolder, const Journal& journal)
    : targetDir_(std::move(targetDir)),
      table_(journal.table),
      backupFolder_(std::move(backupFolder)),
      runStart_(journal.runStart),
      signFile_(journal.signFile),
      journaled_(true),
      puttingBack_(journal.puttingBack) {
    for (const JournalFile& file : journal.files)
        entries_.push_back({targetDir_ + file.name, file.existed, file.existed ? backupFolder_ + file.copy : "",
                            file.size, file.fingerprint, file.changed});
}

TableBackup::~TableBackup() = default;

Journal TableBackup::MakeJournal() const {
    Journal journal{targetDir_, table_, runStart_, false, {}, signFile_};
    for (const Entry& entry : entries_)
        journal.files.push_back({support::BareFileName(entry.target), entry.existed,
                                 entry.existed ? support::BareFileName(entry.copy) : "", entry.size,
                                 entry.fingerprint, entry.changed});
    return journal;
}

void TableBackup::StopSign() { sign_.reset(); }

// What would keep the put-back from working, found before anything is made: a
// table file behind a link, or with other names, would stay half converted when
// its name gets the saved copy back (rule J1).
platform::Result TableBackup::PutBackable() {
    for (const Entry& entry : entries_) {
        if (!entry.existed) continue;
        const platform::Expected<platform::FileState> state = platform::LookAt(entry.target);
        if (!state) return state.Status();
        if (state->link || state->names > 1) return platform::Result::Failure(entry.target, Texts().tableFileIsLink);
    }
    return {};
}

// The put-back renames between the two folders, which works on one file system
// only (rule J1).
platform::Result TableBackup::OnTheTablesFileSystem(const std::string& folder) const {
    const platform::Expected<platform::FileState> backups = platform::LookAt(folder);
    const platform::Expected<platform::FileState> tables = platform::LookAt(targetDir_);
    platform::Result together = platform::FirstFailure(backups.Status(), tables.Status());
    if (together && backups->volume != tables->volume)
        together = platform::Result::Failure(BackupRoot(targetDir_).substr(0, BackupRoot(targetDir_).size() - 1),
                                             Texts().otherFileSystem);
    return together;
}

platform::Result TableBackup::LookBeforeSaving() {
    for (Entry& entry : entries_) entry.existed = platform::FileExists(entry.target);
    if (platform::Result fits = PutBackable(); !fits) return Reasoned(std::move(fits));
    // A backup folder made in a ZALOHA\ that stands is on ZALOHA's file system.
    const std::string root = BackupRoot(targetDir_);
    if (!platform::FolderExists(root)) return {};
    return OnTheTablesFileSystem(root);
}

// One file copied under a temporary name, so that a run that dies while copying
// leaves no half copy that looks like a backup, with its size and fingerprint
// (rules J1, J2).
// Flushed before its rights are copied: a read-only file cannot be flushed on Windows.
std::vector<std::string> TableBackup::SavedFiles() const {
    std::vector<std::string> names;
    for (const Entry& entry : entries_)
        if (!entry.copy.empty()) names.push_back(support::BareFileName(entry.copy));
    return names;
}

platform::Result TableBackup::SaveCopy(Entry& entry, const std::function<bool()>& stopRequested) {
    const std::string copy = backupFolder_ + support::BareFileName(entry.target);
    const std::string part = copy + PartEnd;
    platform::Sha256 fingerprint;
    const platform::Expected<platform::FileState> original = platform::LookAt(entry.target);
    platform::Expected<platform::FileState> made = platform::FileState{};
    platform::Result saved = original.Status();
    if (saved) saved = fingerprint.Failure();
    if (saved) saved = support::CopyDataFile(entry.target, part, stopRequested, &fingerprint);
    if (saved) saved = platform::FlushFile(part);
    if (saved) saved = platform::CopyFileAttributes(entry.target, part);
    if (saved) {
        made = platform::LookAt(part);
        saved = made.Status();
    }
    if (saved) saved = RenameWhenFree(part, copy);
    if (!saved) {
        // The half copy goes with the rest; the copy's failure is the reason.
        platform::Drop(platform::DeleteFile(part), platform::Dropped::AfterFailure);
        return Reasoned(std::move(saved.ShownAs(part, copy).During(Texts().stepBackup)));
    }
    entry.copy = copy;
    entry.size = made->size;
    entry.fingerprint = fingerprint.FinishHex();
    entry.changed = original->changed;
    return {};
}

platform::Result TableBackup::Save(const std::function<bool()>& stopRequested) {
    Stopwatch watch(&Clock::save);
    for (Entry& entry : entries_) entry.existed = platform::FileExists(entry.target);
    if (platform::Result fits = PutBackable(); !fits) return Reasoned(std::move(fits));
    // The journal lives in the backup folder even when there is nothing to copy:
    // a template copied into place must go again after a run that dies.
    const bool newFolder = !platform::FolderExists(backupFolder_);
    if (platform::Result made = platform::CreateFolder(backupFolder_); !made)
        return Reasoned(std::move(made.During(Texts().stepBackup)));
    if (platform::Result together = OnTheTablesFileSystem(backupFolder_); !together) {
        Discard();
        return Reasoned(std::move(together));
    }
    for (Entry& entry : entries_) {
        if (!entry.existed) continue;
        if (platform::Result saved = SaveCopy(entry, stopRequested); !saved) {
            Discard();
            return saved;
        }
    }
    // The sign of life before the journal, so that the journal's flush of its
    // folder holds the sign's name too. The folders above a new backup folder hold
    // its entry; the journal's write flushes the backup folder itself, with the
    // copies' entries. The table may change from here on (rule J1).
    signFile_ = support::BareFileName(SignPath(backupFolder_, table_));
    platform::Result placed = WriteSign(SignPath(backupFolder_, table_));
    if (placed && newFolder) placed = platform::FlushFolder(ParentOf(backupFolder_)).During(Texts().stepBackup);
    if (placed && newFolder)
        placed = platform::FlushFolder(ParentOf(ParentOf(backupFolder_))).During(Texts().stepBackup);
    if (placed) placed = WriteJournal(JournalPath(backupFolder_, table_), MakeJournal());
    if (!placed) {
        Discard();
        return Reasoned(std::move(placed));
    }
    journaled_ = true;
    try {
        sign_ = std::make_unique<SignOfLife>(SignPath(backupFolder_, table_));
    } catch (const std::system_error&) {
        // No thread to spare: without a sign that goes on, the next start does not
        // judge the table's files by it.
        platform::Drop(platform::DeleteFile(SignPath(backupFolder_, table_)), platform::Dropped::Tidying);
    }
    return {};
}

platform::Result TableBackup::Finish() {
    Stopwatch flushing(&Clock::flushes);
    for (const Entry& entry : entries_) {
        if (!platform::FileExists(entry.target)) continue;
        if (platform::Result flushed = platform::FlushFile(entry.target); !flushed)
            return Reasoned(std::move(flushed.During(Texts().stepFlush)));
    }
    // The folder holds the entries of a copied template.
    if (platform::Result flushed = platform::FlushFolder(targetDir_).During(Texts().stepFlush); !flushed)
        return Reasoned(std::move(flushed));
    flushing.Stop();
    StopSign();
    Stopwatch committing(&Clock::journalRemoval);
    if (!journaled_) return {};
    // The commit point. A mark that stays, even one whose making failed half way,
    // makes the table finished: its files are on the disk and checked (rule J4).
    const std::string mark = CommitMarkPath(backupFolder_, table_);
    if (platform::Result marked = WriteCommitMark(backupFolder_, table_); !marked)
        if (!platform::FileExists(mark) || DeleteWhenFree(mark)) return Reasoned(std::move(marked));
    // A journal that stays is a leftover of a finished table; the note says so.
    if (!RemoveJournalAfter(true)) return {};
    platform::Drop(DeleteWhenFree(mark), platform::Dropped::Tidying);
    DropEmptyFolder();
    return {};
}

// The journal goes, then its sign of life. One that cannot go stays for the next
// start; the note says which and why (rule J6).
platform::Result TableBackup::RemoveJournalAfter(bool finished) {
    const std::string journal = JournalPath(backupFolder_, table_, !finished && puttingBack_);
    platform::Result removed = RemoveJournal(journal);
    if (!removed) {
        const auto& texts = Texts();
        note_ = texts.journalLeftLine + journal + texts.journalLeft + removed.Reason() + texts.journalLeftEnd;
        return removed;
    }
    journaled_ = false;
    if (!signFile_.empty())
        platform::Drop(DeleteWhenFree(backupFolder_ + signFile_), platform::Dropped::Tidying);
    return removed;
}

void TableBackup::Discard() {
    StopSign();
    // As far as it goes: what stays is found and tidied by the next start.
    for (const Entry& entry : entries_) {
        // Nothing was written into them: they are template copies of this run.
        if (!entry.existed && platform::FileExists(entry.target))
            platform::Drop(DeleteWhenFree(entry.target), platform::Dropped::AfterFailure);
        const std::string part = entry.target + PartEnd;
        if (platform::FileExists(part)) platform::Drop(platform::DeleteFile(part), platform::Dropped::AfterFailure);
    }
    // The journal before the copies: a journal never names a copy that is gone (rule J6).
    if (journaled_ && !RemoveJournalAfter(true)) return;
    if (!signFile_.empty() && platform::FileExists(backupFolder_ + signFile_))
        platform::Drop(DeleteWhenFree(backupFolder_ + signFile_), platform::Dropped::AfterFailure);
    for (Entry& entry : entries_) {
        if (!entry.copy.empty()) platform::Drop(DeleteWhenFree(entry.copy), platform::Dropped::AfterFailure);
        entry.copy.clear();
    }
    DropEmptyFolder();
}

// Every file that has to come back can: its copy is there, can be read and is the
// one the journal names (size and fingerprint), or, once the put-back has begun,
// the file is back already (rule J8).
platform::Result TableBackup::CopiesMatch() {
    const auto& texts = Texts();
    for (const Entry& entry : entries_) {
        if (!entry.existed) continue;
        if (!platform::FileExists(entry.copy)) {
            if (puttingBack_ && platform::FileExists(entry.target)) continue;
            return Unusable(texts.savedFileMissing + entry.copy);
        }
        if (entry.fingerprint.empty()) {
            // A journal of an earlier version: the copy can at least be opened.
            platform::File copy;
            if (platform::Result opened = copy.Open(entry.copy, platform::Access::Read, platform::Share::DenyNone);
                !opened)
                return Unusable(texts.savedFileLine + entry.copy + texts.savedFileUnreadable + opened.What());
            continue;
        }
        const platform::Expected<platform::FileFingerprint> found = platform::FingerprintOfFile(entry.copy);
        if (!found)
            return Unusable(texts.savedFileLine + entry.copy + texts.savedFileUnreadable + found.Status().What());
        if (found->size != entry.size)
            return Unusable(texts.savedFileLine + entry.copy + texts.savedFileDiffers + texts.savedFileHas +
                            Decimal(found->size) + texts.bytes + texts.journalSays + Decimal(entry.size));
        if (found->hex != entry.fingerprint)
            return Unusable(texts.savedFileLine + entry.copy + texts.savedFileDiffers + texts.fingerprintDiffers);
    }
    return {};
}

// The file renamed into the put-back's folder under a name not yet taken there (rule J9).
platform::Result TableBackup::MoveAside(const std::string& file) {
    const std::string folder = AsideFolder(backupFolder_);
    if (!platform::FolderExists(folder)) {
        platform::Result made = platform::CreateFolder(folder);
        if (made) made = platform::FlushFolder(backupFolder_);
        if (!made) return std::move(made.During(Texts().stepRestore));
    }
    const std::string name = support::BareFileName(file);
    const std::string extension = support::FileExtension(name);
    const std::string stem = name.substr(0, name.size() - extension.size());
    std::string aside = folder + name;
    for (int n = 2; platform::FileExists(aside) || platform::FolderExists(aside); ++n)
        aside = folder + stem + "-" + std::to_string(n) + extension;
    if (platform::Result moved = RenameWhenFree(file, aside); !moved) return std::move(moved.During(Texts().stepRestore));
    movedAside_ = folder;
    return {};
}

// The files that the run created go aside; the first failure is the reason, the
// rest still go. A template copy that did not reach its place is a part of the
// template, which stays where it is: it goes (rule J9).
platform::Result TableBackup::MoveCreatedFilesAside() {
    platform::Result moved;
    for (const Entry& entry : entries_) {
        if (!entry.existed && platform::FileExists(entry.target))
            moved = platform::FirstFailure(std::move(moved), MoveAside(entry.target));
        const std::string part = entry.target + PartEnd;
        if (platform::FileExists(part)) platform::Drop(DeleteWhenFree(part), platform::Dropped::AfterFailure);
    }
    return moved;
}

// The table's file is its saved copy byte for byte (the run never wrote it):
// replacing it loses nothing. Looked into only when its size and time of last
// change are still those it was saved with (rule J9).
bool TableBackup::AsSaved(const Entry& entry) const {
    if (entry.fingerprint.empty()) return false;
    const platform::Expected<platform::FileState> now = platform::LookAt(entry.target);
    if (!now || now->size != entry.size || now->changed != entry.changed) return false;
    const platform::Expected<platform::FileFingerprint> found = platform::FingerprintOfFile(entry.target);
    return found && found->size == entry.size && found->hex == entry.fingerprint;
}

platform::Result TableBackup::Restore() {
    StopSign();
    movedAside_.clear();
    if (platform::Result match = CopiesMatch(); !match) return match;
    // Marked first, so that a put-back cut short knows which files are back.
    // Without the mark nothing is touched: the journal stays as it is, and the next
    // start puts the table back from it (rule J8).
    if (journaled_ && !puttingBack_) {
        if (platform::Result marked = MarkPuttingBack(backupFolder_, table_); !marked)
            return Reasoned(std::move(marked));
        puttingBack_ = true;
    }
    platform::Result restored = MoveCreatedFilesAside();
    for (Entry& entry : entries_) {
        if (!entry.existed || !platform::FileExists(entry.copy)) continue;
        // Every file that can come back does; the first that cannot is the reason.
        // A file in the way that cannot be moved aside stays, and so does its copy (rule J9).
        platform::Result back = platform::FileExists(entry.target) && !AsSaved(entry) ? MoveAside(entry.target)
                                                                                      : platform::Result();
        if (back) back = RenameWhenFree(entry.copy, entry.target).During(Texts().stepRestore);
        if (!back) {
            restored = platform::FirstFailure(std::move(restored), std::move(back));
            continue;
        }
        entry.copy.clear();
    }
    if (restored) restored = platform::FlushFolder(targetDir_).During(Texts().stepRestore);
    if (restored && !movedAside_.empty()) restored = platform::FlushFolder(movedAside_).During(Texts().stepRestore);
    if (!restored) return Reasoned(std::move(restored));
    // A journal that cannot go after the table is back stays; the note says so.
    if (journaled_ && !RemoveJournalAfter(false)) return {};
    DropEmptyFolder();
    return {};
}

std::string TableBackup::ChangesSinceRunEnded(const std::string& journalPath) const {
    // A put-back under way keeps whatever it replaces; it is completed (rule J7).
    if (signFile_.empty() || puttingBack_) return {};
    const platform::Expected<platform::FileState> sign = platform::LookAt(backupFolder_ + signFile_);
    if (!sign || !sign->exists) return {};
    const platform::Expected<platform::FileState> journal = platform::LookAt(journalPath);
    if (!journal || !journal->exists) return {};
    std::string changes;
    for (const Entry& entry : entries_) {
        const platform::Expected<platform::FileState> looked = platform::LookAt(entry.target);
        const platform::FileState& now = *looked;
        std::string change;
        const std::string name = support::BareFileName(entry.target);
        if (!looked) {
            change = name + " (" + looked.Status().What() + ")";
        } else if (!now.exists) {
            // Nothing of it can be lost: the put-back only brings its copy back.
            continue;
        } else if (entry.existed && now.size == entry.size && now.changed == entry.changed) {
            continue;  // as it was saved
        } else if (now.changed >= journal->changed - RunTimeMarginNs &&
                   now.changed <= sign->changed + RunTimeMarginNs) {
            continue;  // written while the run was alive
        } else {
            change = Described(name, now);
        }
        changes += (changes.empty() ? "" : ", ") + change;
    }
    return changes;
}

// A folder that holds no backup says nothing; the ZALOHA folder above it goes
// too when it is left empty.
void TableBackup::DropEmptyFolder() {
    if (!platform::DeleteEmptyFolder(backupFolder_)) return;
    platform::Drop(platform::DeleteEmptyFolder(ParentOf(backupFolder_)), platform::Dropped::Tidying);
}

} // namespace convert
