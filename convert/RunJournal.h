#pragma once
// The journal of the table under way: a small text file in the run's backup
// folder, written and flushed after the table's files are saved and before the
// first change to the table, and removed when the table is done or put back. A
// journal found at a later start means that a run ended in the middle of that
// table (killed, a power cut): the table is then put back from the saved files it
// names. It is Windows-1250 text with CR LF line ends, readable by people:
//
//   <a line saying what the file is>
//   agenda<TAB>D:\UCTO\                 (the agenda folder)
//   tabulka<TAB>POHYBY
//   zahajeni<TAB>16.12.2026 14:30:05
//   soubor<TAB>POHYBY.DBF<TAB>ano<TAB>POHYBY.DBF   (existed before, its saved copy)
//   soubor<TAB>POHYBY.idx<TAB>ne<TAB>              (made by the run)
//   konec
//
// Once putting the table back has begun, the journal is renamed NAME.vraceni.jnl:
// a rename needs no free space, which a full disk, the usual reason for a
// put-back, does not have. A put-back that is cut short is then completed from
// there, and a saved copy already renamed back is known to be back.
//
// File names are relative: the table's files to the agenda folder, the copies to
// the journal's folder, so that a journal read from another computer, where the
// agenda has another path, still names the right files.
#include <string>
#include <vector>

#include "platform/Result.h"

namespace convert {

struct JournalFile {
    std::string name;      // the table's file, in the agenda folder
    bool existed = false;  // before the run changed anything
    std::string copy;      // its saved copy in the journal's folder; empty when it did not exist
    bool operator==(const JournalFile&) const = default;
};

struct Journal {
    std::string agenda;      // the agenda folder as the run named it (for people)
    std::string table;       // NAME, without extension
    std::string runStart;    // date and time the run started
    bool puttingBack = false;  // the put-back of the table has begun (from the file's name)
    std::vector<JournalFile> files;
    bool operator==(const Journal&) const = default;
};

// The journal's file for a table in a backup folder: folder + NAME + ".jnl", or
// NAME + ".vraceni.jnl" once its put-back has begun.
std::string JournalPath(const std::string& backupFolder, const std::string& table, bool puttingBack = false);
// True for a file name that a journal has (in either state), and for one that a
// journal or a saved copy has while it is being written.
bool IsJournalName(const std::string& fileName);
bool IsUnfinishedName(const std::string& fileName);

// Written whole or not at all: under a temporary name, flushed, renamed into
// place, and the folder flushed. An existing journal is replaced in one step.
// The failure of the step that failed (nothing then stays behind but a journal
// that was already there).
platform::Result WriteJournal(const std::string& path, const Journal& journal);
// False when the file cannot be read or is not a whole journal.
bool ReadJournal(const std::string& path, Journal& journal);
// Renames the journal of a table under way to that of its put-back and flushes
// the folder; success when it is so named after.
platform::Result MarkPuttingBack(const std::string& backupFolder, const std::string& table);
// Deletes the journal and flushes its folder; the failure of either.
platform::Result RemoveJournal(const std::string& path);

} // namespace convert
