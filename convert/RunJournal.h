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
//   soubor<TAB>POHYBY.DBF<TAB>ano<TAB>POHYBY.DBF<TAB>1234567<TAB>9f86...<TAB>1765891805123456789
//   soubor<TAB>POHYBY.idx<TAB>ne<TAB>              (made by the run)
//   stav<TAB>POHYBY.stav
//   konec
//
// A file that existed before has its saved copy, the copy's size and SHA-256,
// and the file's time of last change when it was saved (nanoseconds since 1970,
// the file system's clock). Journals of earlier versions lack those three and the
// `stav` line; they are put back as before, without the checks that need them.
//
// Beside the journal, three small files of the same name:
//   NAME.stav    made with the journal; while the table is under way the run
//                rewrites its first byte every second, so that its time of last
//                change tells when the run last did anything. A table file that
//                changed later than that (or earlier than the journal, and not as
//                it was saved) was changed by someone else after the run died.
//   NAME.hotovo  the commit mark: made (and its folder flushed) once the table's
//                files are flushed and checked. From then on the table is
//                finished, whatever becomes of the journal: a journal with its
//                mark is never a reason to put the table back, only a leftover.
//
// Once putting the table back has begun, the journal is renamed NAME.vraceni.jnl:
// a rename needs no free space, which a full disk, the usual reason for a
// put-back, does not have. A put-back that is cut short is then completed from
// there, and a saved copy already renamed back is known to be back.
//
// File names are relative: the table's files to the agenda folder, the copies to
// the journal's folder, so that a journal read from another computer, where the
// agenda has another path, still names the right files. A journal names the
// table's own files only (NAME.DBF, NAME.DBT, NAME.idx): one that names any other
// file is not used at all.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace convert {

struct JournalFile {
    std::string name;      // the table's file, in the agenda folder
    bool existed = false;  // before the run changed anything
    std::string copy;      // its saved copy in the journal's folder; empty when it did not exist
    // The saved copy's size and SHA-256 (hex); no fingerprint in journals of
    // earlier versions.
    std::int64_t size = 0;
    std::string fingerprint;
    // The file's time of last change as it was saved.
    std::int64_t changed = 0;
    bool operator==(const JournalFile&) const = default;
};

struct Journal {
    std::string agenda;      // the agenda folder as the run named it (for people)
    std::string table;       // NAME, without extension
    std::string runStart;    // date and time the run started
    bool puttingBack = false;  // the put-back of the table has begun (from the file's name)
    std::vector<JournalFile> files;
    // The file whose time of last change is the run's last sign of life, in the
    // journal's folder; empty in journals of earlier versions.
    std::string signFile;
    bool operator==(const Journal&) const = default;
};

// The journal's file for a table in a backup folder: folder + NAME + ".jnl", or
// NAME + ".vraceni.jnl" once its put-back has begun.
std::string JournalPath(const std::string& backupFolder, const std::string& table, bool puttingBack = false);
// The commit mark and the sign of life of the table's journal.
std::string CommitMarkPath(const std::string& backupFolder, const std::string& table);
std::string SignPath(const std::string& backupFolder, const std::string& table);
// True for a file name that a journal has (in either state), and for one that a
// journal or a saved copy has while it is being written.
bool IsJournalName(const std::string& fileName);
bool IsUnfinishedName(const std::string& fileName);
// The table of a journal's, a mark's or a sign's file name; empty for another name.
std::string TableOfJournal(const std::string& fileName);
std::string TableOfCommitMark(const std::string& fileName);
std::string TableOfSign(const std::string& fileName);

// Written whole or not at all: under a temporary name, flushed, renamed into
// place, and the folder flushed. An existing journal is replaced in one step.
// The failure of the step that failed (nothing then stays behind but a journal
// that was already there).
platform::Result WriteJournal(const std::string& path, const Journal& journal);
// The journal as the file holds it. A failure, saying what is wrong, when the
// file cannot be read, is not a whole journal, or names a file that is not one of
// its table's.
platform::Expected<Journal> ReadJournal(const std::string& path);
// Renames the journal of a table under way to that of its put-back and flushes
// the folder; success when it is so named after.
platform::Result MarkPuttingBack(const std::string& backupFolder, const std::string& table);
// Deletes the journal and flushes its folder; the failure of either.
platform::Result RemoveJournal(const std::string& path);

// Makes the table's commit mark and flushes its folder. A failure when it could
// not be made so; what was made of it then stays (see TableBackup::Finish).
platform::Result WriteCommitMark(const std::string& backupFolder, const std::string& table);
// Makes the sign of life (not flushed: the journal's flush flushes its name).
platform::Result WriteSign(const std::string& path);
// The sign of life given now.
platform::Result RefreshSign(const std::string& path);

} // namespace convert
