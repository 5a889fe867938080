#pragma once
// Tables that a run which died (killed, a power cut) left under way: each one
// left its journal in a backup folder of the agenda. Before a run changes
// anything in an agenda, and when the window opens an agenda, every such table is
// put back from its saved files; the log and a box say which and from where.
// Called with the agenda's lock held.
#include <string>
#include <vector>

#include "convert/Reporter.h"

namespace convert {

// Puts back every table with a journal in targetDir's backup folders. False when
// one cannot be put back whole (a saved file missing or unreadable, a journal
// that cannot be read): its files and journal stay as they are, a line and a box
// say what state it is in and where its backup is, and `why` gets "NAME: reason"
// for the run's last line. No run may go into the agenda then.
bool PutBackUnfinished(const std::string& targetDir, Reporter& reporter, std::string& why);

// Whether a table of targetDir has a journal: a look only, nothing is touched.
bool HasUnfinishedTables(const std::string& targetDir);

// What PutBackUnfinished would meet, a look only (for the trial run): each table
// with a journal, its backup folder's name, and why it could not be put back
// (empty when it could).
struct UnfinishedTable {
    std::string table;
    std::string backupName;
    std::string stuck;
};
std::vector<UnfinishedTable> LookAtUnfinished(const std::string& targetDir);

// What the window does when it opens an agenda: the same, under the agenda's
// lock, quietly nothing when another run holds it (its journal is alive).
void PutBackUnfinishedOnOpen(const std::string& targetDir, Reporter& reporter);

} // namespace convert
