#pragma once
// A table's files as they were before a run changed them. Saved into the run's
// backup folder before the first change; put back by renaming, which needs no
// free space, when the table's conversion cannot finish. Files the run created
// (a copied template) are removed again, so that the table is byte for byte as
// it was, including absent.
#include <string>
#include <vector>

namespace convert {

// The backup folder for a run starting now: TargetDir + "ZALOHA\" + date and time,
// with "-2", "-3", ... when a folder of that name is already there. Not created.
std::string NewBackupFolder(const std::string& targetDir);

class TableBackup {
public:
    // The table NAME in targetDir: NAME.DBF, NAME.DBT and NAME.idx, whichever exist.
    TableBackup(std::string targetDir, std::string table, std::string backupFolder);

    // Copies the files that exist into the backup folder (created when needed).
    // False, with nothing left behind, when a copy cannot be made whole.
    bool Save();
    // Nothing was written: files the run created are removed, the copies dropped.
    void Discard();
    // Puts every saved file back and removes every file the run created; false
    // when a file could not be put back (its copy then stays in the folder).
    bool Restore();

    const std::string& Folder() const { return backupFolder_; }
    // The system's words for the last failure of Save or Restore.
    const std::string& Failure() const { return failure_; }

private:
    struct Entry {
        std::string target;    // the table's file
        bool existed = false;  // before the run changed anything
        std::string copy;      // its saved copy, while there is one
    };
    void RemoveCreatedFiles();
    void DropEmptyFolder();

    std::string backupFolder_;
    std::vector<Entry> entries_;
    std::string failure_;
};

} // namespace convert
