#pragma once
// The journal of the table under way: a small text file in the run's backup
// folder that lets a table be put back whole after a run that died in the middle
// of it (killed, a power cut). The code that keeps a rule below names it
// ("rule J4").
//
//   NAME.DBF.part --> NAME.DBF      a saved copy of each file the table has (J1)
//   NAME.stav                       the sign of life (J7)
//   NAME.jnl.part --> NAME.jnl      the journal; the table may change from here on
//                        |
//          +-------------+--------------------------+
//          | done and checked                       | failed, stopped, or left
//          v                                        v by a dead run
//   NAME.hotovo made: the commit (J4)      NAME.jnl --> NAME.vraceni.jnl (J8);
//          |                               the files back, what was in their
//          |                               way moved into pred-vracenim\ (J9)
//          v                                        v
//   NAME.jnl, NAME.stav, NAME.hotovo go    NAME.vraceni.jnl, NAME.stav go (J6)
//   (J6)
//
//   A .part that stays goes at the next start (J2). The saved copies stay, as the
//   run's backup.
//
// J1  Saved before changed. The journal is on the disk before the table's first
//     change, and only once each of the table's existing files has a whole copy in
//     the run's backup folder: copied as NAME.EXT.part, flushed, renamed, with its
//     size and SHA-256. The sign of life is made before the journal, so that the
//     journal's flush of its folder holds the sign's name too; a new backup folder's
//     parents are flushed before the journal. The journal is written whole or not at
//     all (temporary name, flushed, renamed into place, folder flushed). A table
//     file behind a link or with other names, and a backup folder on another file
//     system, refuse the table before anything is made: its put-back (J8) could not
//     rename the files back.
// J2  A .part is nothing. A file in a backup folder whose name ends in .part (a
//     copy or a journal being written) is a write that did not finish, made before
//     the table was touched. The next start deletes it, unread.
// J3  A journal names its own table only. Its file name (NAME.jnl or
//     NAME.vraceni.jnl) agrees with its `tabulka` line; it names NAME.DBF, NAME.DBT
//     and NAME.idx only, each once, each copy under its file's own name, and the
//     sign as NAME.stav. Names are plain file names: the table's files relative to
//     the agenda folder, the copies and the sign to the journal's folder, so that a
//     journal read on another computer still names the right files. A journal that
//     is not whole or breaks this is not used at all (J10).
// J4  The commit. A table is finished once its commit mark NAME.hotovo is made and
//     its folder flushed. The mark is made only after the table's records are read
//     back and checked, its history line is written (J5), and its files and the
//     agenda folder are flushed. A mark whose making failed half way and that
//     cannot be removed counts as made. A NAME.jnl beside its mark is a leftover,
//     never a reason to put the table back.
// J5  The history line is part of the commit: the table's line goes into the
//     agenda's history before its mark (a line that cannot be written does not fail
//     the table; the log says so). Before the table is put back, in its run or at the
//     next start, the line its run wrote for it goes again, while the journal still
//     stands: a put-back cut short then leaves the journal, never the line.
// J6  What goes, in which order. After the commit: the journal (its removal
//     flushed), then the sign, then the mark, then the backup folder if it is empty.
//     After a put-back: the journal, then the sign. A mark never goes before its
//     journal; a journal never goes before its put-back is whole; when nothing was
//     written (Discard), the journal goes before the copies, so that a journal never
//     names a copy that was deleted. A journal that cannot go stays, a log line says
//     so, and the next start removes it (J12).
// J7  The sign of life. While the table is under way (from its journal to its
//     commit's flushes, or to its put-back) a thread of its own rewrites the first
//     byte of NAME.stav every second, so that its time of last change tells when the
//     run last did anything. At the next start a table file that is not as it was
//     saved (size, time of last change) and that changed after the last sign or
//     before the journal (a margin of 10 s for writes under way and coarse clocks)
//     was changed by someone else after the run died: the table is not put back, its
//     journal stays, a line and a box say what changed, and no run converts that
//     table while its journal stands; the rest of the agenda goes on. A file that is
//     gone is no change. Journals of earlier versions (no sign) and put-backs under
//     way are not judged so.
// J8  Put back by renaming. A put-back first finds every saved copy as the journal
//     names it (there, readable, its size and SHA-256) and touches nothing when one
//     is not. Then NAME.jnl is renamed NAME.vraceni.jnl (folder flushed) before any
//     table file moves: a put-back cut short is completed from there, and a copy
//     that is gone while its file is there is back already. The copies come back by
//     renaming, which needs no free space (a full disk is the usual reason for a
//     put-back); the agenda folder is flushed before the journal goes. Repeatable.
// J9  A put-back never destroys. Every file it replaces or removes (a file the run
//     created, a file in a copy's way) is first renamed into the backup folder's
//     pred-vracenim\ under a name not taken there; only a file that is its saved
//     copy byte for byte is replaced as it is. A file that cannot be moved aside
//     stays, and so do its copy and the journal.
// J10 Stuck stops the agenda. A table whose journal cannot be read or used, or
//     whose put-back cannot be made whole, keeps its journal, and its files stay as
//     they are (or as far as they came back); a line and a box say what state it is
//     in and where its backup is, and no run goes into the agenda until the user has
//     dealt with it.
// J11 Held files are waited for. Every rename and deletion of a journal, a mark, a
//     sign, a saved copy and of the table's files in a put-back is tried again while
//     another program holds the file for a moment (see HeldFiles.h); after that the
//     step fails, and the state the step before left stays.
// J12 One at a time, first thing. All of this happens with the agenda's lock held.
//     Before a run changes anything in the agenda, and when the window opens an
//     agenda where a journal stands, the leftovers go (J2, J6: a journal beside its
//     mark, then the mark; a sign without its journal; an empty backup folder) and
//     every journal that still stands is put back (J8) or reported (J7, J10).
//
// The journal is Windows-1250 text with CR LF line ends, readable by people:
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
// journal or a saved copy has while it is being written (rule J2).
bool IsJournalName(const std::string& fileName);
bool IsUnfinishedName(const std::string& fileName);
// The table of a journal's, a mark's or a sign's file name; empty for another name.
std::string TableOfJournal(const std::string& fileName);
std::string TableOfCommitMark(const std::string& fileName);
std::string TableOfSign(const std::string& fileName);

// Written whole or not at all: under a temporary name, flushed, renamed into
// place, and the folder flushed. An existing journal is replaced in one step.
// The failure of the step that failed (nothing then stays behind but a journal
// that was already there). Rule J1.
platform::Result WriteJournal(const std::string& path, const Journal& journal);
// The journal as the file holds it. A failure, saying what is wrong, when the
// file cannot be read, is not a whole journal, or names a file that is not one of
// its table's (rule J3).
platform::Expected<Journal> ReadJournal(const std::string& path);
// Renames the journal of a table under way to that of its put-back and flushes
// the folder; success when it is so named after (rule J8).
platform::Result MarkPuttingBack(const std::string& backupFolder, const std::string& table);
// Deletes the journal and flushes its folder; the failure of either (rule J6).
platform::Result RemoveJournal(const std::string& path);

// Makes the table's commit mark and flushes its folder. A failure when it could
// not be made so; what was made of it then stays (see TableBackup::Finish). Rule J4.
platform::Result WriteCommitMark(const std::string& backupFolder, const std::string& table);
// Makes the sign of life (not flushed: the journal's flush flushes its name). Rule J7.
platform::Result WriteSign(const std::string& path);
// The sign of life given now.
platform::Result RefreshSign(const std::string& path);

} // namespace convert
