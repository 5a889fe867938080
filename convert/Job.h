#pragma once
// What one conversion is asked to do: a plain value that the window builds from its
// controls and the command line builds from its options. Texts and folders are
// Windows-1250, folders Windows paths ending in a backslash.
#include <string>
#include <vector>

namespace convert {

struct RunProtocol;

struct Job {
    std::string TargetDir;    // folder of the new tables
    std::string TemplateDir;  // folder of the empty template tables
    std::string SourceDir;    // folder of the old files; their names are appended unchanged
    bool overwrite = false;   // the target is emptied before the import; otherwise records are added
    bool leaveOutDeleted = false;  // records the old file marks as deleted are not imported
    // Names of the payment methods, in the order of their numbers in the new tables.
    std::vector<std::string> payMethods;
    // Records, memo texts and index entries are gathered and written in large
    // blocks; the files are the same bytes as written record by record.
    bool bulkWrites = true;
    // Where the tables' files are saved before they change; the run sets it once for
    // all its tables. Empty: a conversion picks a folder of its own.
    std::string BackupFolder;
    // When the run started, for the tables' journals; set by the run with BackupFolder.
    std::string RunStart;
    // Each table's new records are read back from its files and checked once it is
    // done; off only to measure what the check costs.
    bool readBack = true;
    // The old file's and the table's SHA-256 go into the agenda's history; off
    // only to measure what they cost (the history then has none to compare).
    bool fingerprints = true;
    // A trial run: every table is read and reported as a run would convert it, and
    // nothing is written anywhere.
    bool trial = false;
    // Records of an old file that the agenda's history shows in the table already
    // are added again, without asking (otherwise the run asks, or leaves the table).
    bool appendAgain = false;
    // The run takes the way, the deleted records, the old files' folder and the
    // tables that remain from the agenda's last run, when that one was not finished.
    bool resume = false;
    // Each table's control totals, old beside new, are made and must agree before
    // the table counts as done; off only to measure what they cost.
    bool controlTotals = true;
    // The agenda's line of zavody.ini as the list shows it, for the transfer
    // protocol; empty when the folder was given otherwise.
    std::string agendaName;
    // Where the run writes a copy of its transfer protocol besides its backup
    // folder (Windows path); empty: nowhere else.
    std::string protocolCopy;
    // Where each table's conversion notes what it found for the run's transfer
    // protocol; set by the run (nullptr: a conversion asked for on its own).
    RunProtocol* protocol = nullptr;
};

// The payment methods as the new version numbers them.
std::vector<std::string> DefaultPayMethods();

} // namespace convert
