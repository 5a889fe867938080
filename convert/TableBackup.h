#pragma once
// A table's files as they were before a run changed them. Saved into the run's
// backup folder and flushed to the disk, with the table's journal beside them,
// before the first change; put back by renaming, which needs no free space, when
// the table's conversion cannot finish, in this run or, after a run that died,
// at the next start. Files the run created (a copied template, a half-made copy)
// are removed again, so that the table is byte for byte as it was, including
// absent.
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

class TableBackup {
public:
    // For the benchmark: where a table's safety work goes. While a clock is set,
    // every Save adds its seconds, and every Finish those of its flushes and of
    // removing the journal. Runs set none; unset, each costs one load.
    struct Clock {
        double save = 0;            // the copies made and flushed, the journal written
        double flushes = 0;         // the table's files and folder flushed once it is done
        double journalRemoval = 0;  // the journal removed after that
    };
    static void SetClock(Clock* clock);

    // The table NAME in targetDir: NAME.DBF, NAME.DBT and NAME.idx, whichever
    // exist. runStart goes into the journal.
    TableBackup(std::string targetDir, std::string table, std::string backupFolder, std::string runStart);
    // The table as a journal left in backupFolder names it, ready to be put back.
    TableBackup(std::string targetDir, std::string backupFolder, const Journal& journal);

    // Copies the files that exist into the backup folder (created when needed),
    // flushes them, then writes the journal. False, with nothing left behind,
    // when a copy cannot be made whole or the journal cannot be written.
    bool Save();
    // The table is done: its files and folder are flushed, then the journal goes.
    // False when a flush or the removal fails; the table must then be put back.
    bool Finish();
    // Nothing was written: files the run created, the journal and the copies go.
    void Discard();
    // Puts every saved file back and removes every file the run created, then the
    // journal. False when that cannot be done whole: when a saved copy is missing
    // or cannot be read, nothing is touched; when a file cannot be put back, the
    // journal stays for the next start. Repeatable: a file already back stays.
    bool Restore();

    const std::string& Folder() const { return backupFolder_; }
    const std::string& Table() const { return table_; }
    const std::string& RunStart() const { return runStart_; }
    // What went wrong in the last Save, Finish or Restore that failed.
    const std::string& Failure() const { return failure_; }

private:
    struct Entry {
        std::string target;    // the table's file
        bool existed = false;  // before the run changed anything
        std::string copy;      // its saved copy, while there is one
    };
    Journal MakeJournal() const;
    bool CopiesReadable();
    void RemoveCreatedFiles();
    void DropEmptyFolder();
    // Keeps the failure's reason for Failure().
    void Fail(const platform::Result& failure);

    std::string targetDir_;
    std::string table_;
    std::string backupFolder_;
    std::string runStart_;
    std::vector<Entry> entries_;
    bool journaled_ = false;    // the journal is on the disk
    bool puttingBack_ = false;  // the journal says the put-back has begun
    std::string failure_;
};

} // namespace convert
