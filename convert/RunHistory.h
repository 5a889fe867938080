#pragma once
// The agenda's history as a run keeps it: read once at the run's start, before
// the first table, with what a dead run left put back; a line for the run's start
// and choices; a line for each table as part of its commit, withdrawn when the
// table is put back.
#include <map>
#include <set>
#include <string>

#include "convert/Job.h"
#include "convert/OldFileFingerprint.h"
#include "convert/Reporter.h"
#include "convert/TableAccount.h"
#include "convert/Tables.h"

namespace convert {

struct RunHistoryStart {
    // The run ends before its first table: cancelled at the question, or nothing
    // to resume. Complete when nothing that was asked for remains undone.
    bool end = false;
    bool complete = false;
    std::string why;  // with end and not complete: the reason on the run's last line
    // Tables whose old file's records are in them already and are not to be added
    // again, each with its log line: left as they are.
    std::map<TableId, std::string> leftAsTheyAre;
};

// Reads the history, and says once in the log when it cannot be used. A job that
// resumes takes the way, the deleted records, the old files' folder and the
// tables that remain of the last run. Then the tables whose old file's records
// are in them already: added again when the job says so, otherwise the reporter
// is asked. Last, the run's line. A trial asks nothing and writes nothing.
RunHistoryStart StartRunHistory(Job& job, std::set<TableId>& chosen, Reporter& reporter);

// True, with the table's log line, when the table is to be left as it is.
bool LeftAsItIs(const RunHistoryStart& start, TableId table, Reporter& reporter);

// The table is done and checked: its line, with the fingerprints of its files
// (as the check made them; made here when it made none), goes into the history
// before its commit. A line that cannot be written does not fail the table; the
// log says so (rule J5 in RunJournal.h).
void RecordConvertedTable(const Job& job, const std::string& backupFolder, const std::string& runStart,
                          const std::string& table, const OldFileSeen& old, const TableAccount& account,
                          const std::string& tableFingerprints, Reporter& reporter);

// The table was put back: the line its run wrote for it goes again.
void WithdrawConvertedTable(const std::string& targetDir, const std::string& backupFolder,
                            const std::string& runStart, const std::string& table, Reporter& reporter);

} // namespace convert
