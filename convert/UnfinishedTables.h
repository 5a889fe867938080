#pragma once
// Tables that a run which died (killed, a power cut) left under way: each one
// left its journal in a backup folder of the agenda. Before a run changes
// anything in an agenda, and when the window opens an agenda, every such table is
// put back from its saved files; the log and a box say which and from where.
// A journal with its table's commit mark is a leftover of a finished table: it
// goes quietly. Called with the agenda's lock held. Rules J4, J7, J10 and J12 in
// RunJournal.h.
#include <string>
#include <vector>

#include "convert/Reporter.h"
#include "platform/Result.h"

namespace convert {

// Puts back every table with a journal in targetDir's backup folders. A failure
// when one cannot be put back whole (a saved file missing, unreadable or not the
// one the journal names, a journal that cannot be read or used): its files and
// journal stay as they are, a line and a box say what state it is in and where
// its backup is, and the failure's words (What()) are "NAME: reason" for the
// run's last line. No run may go into the agenda then. A table whose files changed after the dead run last
// did anything is not put back: a line and a box say what changed and where the
// saved files are, its journal stays, and the rest of the agenda goes on (a run
// leaves that table alone, see UnfinishedJournalOf).
platform::Result PutBackUnfinished(const std::string& targetDir, Reporter& reporter);

// Whether a table of targetDir has a journal to be put back: a look only, nothing
// is touched.
bool HasUnfinishedTables(const std::string& targetDir);

// What PutBackUnfinished would meet, a look only (for the trial run): each table
// with a journal, its backup folder's name, and why it could not be put back
// (empty when it could). A table whose files changed since the dead run is not
// put back and not converted: it comes with `changed` set.
struct UnfinishedTable {
    std::string table;
    std::string backupName;
    std::string stuck;
    bool changed = false;
};
std::vector<UnfinishedTable> LookAtUnfinished(const std::string& targetDir);

// The journal that still stands for the table in targetDir's backup folders (a
// leftover of a finished table aside); empty when there is none. A run does not
// convert such a table: its journal would put the new work back.
std::string UnfinishedJournalOf(const std::string& targetDir, const std::string& table);
// For the trial, before any put-back: the journal that will still stand for the
// table once the put-back has run (its files changed since the dead run), a look
// only; empty when there is none.
std::string ChangedJournalOf(const std::string& targetDir, const std::string& table);

// What the window does when it opens an agenda: the same, under the agenda's
// lock, quietly nothing when another run holds it (its journal is alive). Its
// lines go after those of the log at logPath, which is not started anew.
void PutBackUnfinishedOnOpen(const std::string& targetDir, const std::string& logPath, Reporter& reporter);

} // namespace convert
