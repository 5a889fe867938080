#pragma once
// A table's files as they were before a run changed them. Saved into the run's
// backup folder and flushed to the disk, with the table's journal beside them,
// before the first change; put back by renaming, which needs no free space, when
// the table's conversion cannot finish, in this run or, after a run that died,
// at the next start. Whatever the put-back replaces or removes (the half table,
// a file made by the run, a file someone put in place by hand) is first renamed
// into the backup folder's "pred-vracenim" folder, never deleted, so that the
// table is byte for byte as it was, including absent, and nothing is lost; only a
// file that is its saved copy byte for byte is replaced as it is. The rules are
// J1 to J12 in RunJournal.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "convert/RunJournal.h"
#include "platform/Result.h"

namespace convert {

// The backup folder for a run starting now: TargetDir + "ZALOHA\" + date and time,
// with "-2", "-3", ... when a folder of that name is already there. Not created.
std::string NewBackupFolder(const std::string& targetDir);
// The folder that holds the backup folders: TargetDir + "ZALOHA\".
std::string BackupRoot(const std::string& targetDir);
// Where a put-back from the backup folder puts the files it replaces.
std::string AsideFolder(const std::string& backupFolder);

class SignOfLife;

class TableBackup {
public:
    // For the benchmark: where a table's safety work goes. While a clock is set,
    // every Save adds its seconds, and every Finish those of its flushes and of
    // committing. Runs set none; unset, each costs one load.
    struct Clock {
        double save = 0;            // the copies made, fingerprinted and flushed, the journal written
        double flushes = 0;         // the table's files and folder flushed once it is done
        double journalRemoval = 0;  // the commit mark made, the journal and the mark removed after that
    };
    static void SetClock(Clock* clock);

    // The table NAME in targetDir: NAME.DBF, NAME.DBT and NAME.idx, whichever
    // exist. runStart goes into the journal.
    TableBackup(std::string targetDir, std::string table, std::string backupFolder, std::string runStart);
    // The table as a journal left in backupFolder names it, ready to be put back.
    TableBackup(std::string targetDir, std::string backupFolder, const Journal& journal);
    ~TableBackup();
    TableBackup(const TableBackup&) = delete;
    TableBackup& operator=(const TableBackup&) = delete;

    // Copies the files that exist into the backup folder (created when needed),
    // with their sizes and fingerprints, flushes them, then writes the journal and
    // starts the sign of life. A failure, with nothing left behind, when a copy
    // cannot be made whole or the journal cannot be written, and when a put-back
    // could not work: a table file that is a link (or one of several names of a
    // file), a backup folder on another file system than the table; also when
    // stopRequested, asked between the blocks of a large copy, says to stop.
    // The failures of this class always have a reason in words.
    platform::Result Save(const std::function<bool()>& stopRequested = {});
    // The table is done: its files and folder are flushed, the commit mark is
    // made, then the journal and the mark go. A failure when a flush or the mark
    // fails; the table must then be put back. Once the mark is made the table is
    // finished: a journal that cannot go then stays as a leftover, and Note() says so.
    platform::Result Finish();
    // Nothing was written: files the run created, the journal and the copies go
    // (the copies only once the journal is gone).
    void Discard();
    // Puts every saved file back and moves every file in its way (and every file
    // the run created) aside, then removes the journal. False when that cannot be
    // done whole: when a saved copy is missing, cannot be read or is not the one
    // the journal names, or when the journal cannot be marked as put back, nothing
    // is touched; when a file cannot be put back, the journal stays for the next
    // start. Repeatable: a file already back stays. A journal that cannot go after
    // the table is back stays too, and Note() says so. A failure when it was not
    // put back whole.
    platform::Result Restore();

    // Whether Restore would find every saved file it needs, as the journal names
    // it (a look: nothing is touched); a failure says which is missing, unreadable
    // or not the one the journal names.
    platform::Result CopiesMatch();

    // For a journal that a dead run left: the table's files that changed after
    // that run last did anything, each with its size and time of last change
    // ("EVIDENCE.DBF (4096 bajtů, změněn 16.12.2026 15:02:11)"); empty when none
    // did, and for a journal of an earlier version or of a put-back under way.
    std::string ChangesSinceRunEnded(const std::string& journalPath) const;

    const std::string& TargetDir() const { return targetDir_; }
    const std::string& Folder() const { return backupFolder_; }
    const std::string& Table() const { return table_; }
    const std::string& RunStart() const { return runStart_; }
    // The names of the table's files that Save copied into the backup folder.
    std::vector<std::string> SavedFiles() const;
    // A line for the log after a Finish or Restore that succeeded with a journal
    // left behind; empty otherwise.
    const std::string& Note() const { return note_; }
    // The folder that the last Restore moved files into; empty when it moved none.
    // Inside the agenda folder, TargetDir() ahead of it.
    const std::string& MovedAsideTo() const { return movedAside_; }

    // What would keep Save from saving the table, asked without changing anything
    // (for a trial): a table file that is a link, a backup folder that already
    // stands on another file system than the table. Save asks the same.
    platform::Result LookBeforeSaving();

private:
    struct Entry {
        std::string target;    // the table's file
        bool existed = false;  // before the run changed anything
        std::string copy;      // its saved copy, while there is one
        std::int64_t size = 0;    // of the copy
        std::string fingerprint;  // of the copy; empty when the journal has none
        std::int64_t changed = 0; // the file's time of last change as saved
    };
    Journal MakeJournal() const;
    platform::Result SaveCopy(Entry& entry, const std::function<bool()>& stopRequested);
    platform::Result PutBackable();
    platform::Result OnTheTablesFileSystem(const std::string& folder) const;
    platform::Result MoveAside(const std::string& file);
    platform::Result MoveCreatedFilesAside();
    bool AsSaved(const Entry& entry) const;
    platform::Result RemoveJournalAfter(bool finished);
    void StopSign();
    void DropEmptyFolder();

    std::string targetDir_;
    std::string table_;
    std::string backupFolder_;
    std::string runStart_;
    std::vector<Entry> entries_;
    std::string signFile_;      // the journal's sign of life, by name; empty when it has none
    bool journaled_ = false;    // the journal is on the disk
    bool puttingBack_ = false;  // the journal says the put-back has begun
    std::unique_ptr<SignOfLife> sign_;
    std::string note_;
    std::string movedAside_;
};

} // namespace convert
