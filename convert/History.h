#pragma once
// What the agenda remembers of its conversions: ZALOHA\PREVODY.txt in the agenda
// folder, one line per run start and one per finished table, so that the same old
// file is not appended twice and an interrupted agenda can be resumed. It is
// Windows-1250 text with CR LF line ends and TAB between the items, readable by
// people:
//
//   Konverze dat - historie převodů<TAB>verze 1<TAB><what the file is for>
//   #...                                 (the columns, for people; ignored)
//   prevod<TAB>3.1.2027 14:29:58<TAB>ZALOHA\20270103-142958\<TAB>pridat<TAB>vynechat
//         <TAB>D:\UCTO\<TAB>D:\UCTO\<TAB>ADRESY UZIVATEL POHYBY
//   tabulka<TAB>3.1.2027 14:29:58<TAB>ZALOHA\20270103-142958\<TAB>3.1.2027 14:30:05<TAB>UZIVATEL
//         <TAB>pridat<TAB>vynechat<TAB>USERS.DTA<TAB>24000<TAB>1.12.2026 10:00:00<TAB><SHA-256>
//         <TAB>100<TAB>95<TAB>5<TAB>0<TAB>0<TAB>0<TAB>UZIVATEL.DBF:<SHA-256>
//
// A run line: when the run started (as its log and its journals say it), its
// backup folder (the two name the run), the way of transfer (pridat / prepsat),
// the deleted records (vynechat / ponechat), the agenda folder, the old files'
// folder and the tables it is to convert. A table line: the run that converted
// it, when the table was done, the table, the way and the deleted records, the old
// file's name, size, time of last change and fingerprint (empty when the file could
// not be read whole), the account of its records (old records, written, then left
// out as deleted, without item, without number, unreadable) and the fingerprints
// of the table's files after the run.
//
// The file is replaced whole at each change (under a temporary name, flushed,
// renamed into place, the folder flushed), so that it is never seen cut short.
// A file that is not whole, not this program's, or written by a newer version is
// left as it is and nothing is written to it: it then guards nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "convert/TableAccount.h"
#include "platform/Result.h"

namespace convert {

struct HistoryRun {
    std::string start;   // when the run started, as its log says it
    std::string backup;  // its backup folder: "ZALOHA\NAME\" in the agenda, or the whole path
    bool overwrite = false;
    bool leaveOutDeleted = false;
    std::string agenda;  // the agenda folder and the old files' folder, as the run named them
    std::string source;
    std::vector<std::string> tables;  // the tables it is to convert, by their own names
};

struct HistoryTable {
    std::string runStart;  // the run that converted it, as HistoryRun names it
    std::string backup;
    std::string finished;  // when the table was done
    std::string table;
    bool overwrite = false;
    bool leaveOutDeleted = false;
    std::string oldFile;
    std::int64_t oldSize = 0;
    std::string oldChanged;
    std::string oldFingerprint;
    TableAccount account;
    std::string tableFingerprint;  // "NAME.DBF:<SHA-256>", one item per file, blank between
};

struct HistoryEntry {
    bool isRun = false;
    HistoryRun run;      // when isRun
    HistoryTable table;  // otherwise
};

enum class HistoryState {
    Usable,      // read whole; entries hold it
    Missing,     // no such file: a new one is made
    Empty,       // no bytes: written anew
    Damaged,     // not a whole history of this program (cut, garbled, another program's)
    Newer,       // written by a newer version
    Unreadable,  // the system would not read it
};

struct History {
    HistoryState state = HistoryState::Missing;
    std::string problem;  // Damaged, Newer, Unreadable: what is wrong, for the log
    std::vector<HistoryEntry> entries;  // in the file's order
    std::vector<std::string> lines;     // every line as read, for writing it again
    // Whether lines may be added: not to a file this program cannot use.
    bool Writable() const;
};

// TargetDir + "ZALOHA\PREVODY.txt".
std::string HistoryPath(const std::string& targetDir);
// How the history names a backup folder: relative to the agenda when it lies in
// its ZALOHA folder, so that an agenda moved elsewhere still knows its runs.
std::string BackupName(const std::string& targetDir, const std::string& backupFolder);

History ReadHistory(const std::string& targetDir);

// Adds the line to the history; nothing when it is not writable. The failure of
// the step that failed; the history is then as it was.
platform::Result AddToHistory(const std::string& targetDir, const HistoryEntry& entry);

// A table put back: its last line goes when that run wrote it (the run's backup
// folder and start, as its journal names them). Nothing otherwise.
platform::Result WithdrawFromHistory(const std::string& targetDir, const std::string& backupFolder,
                                     const std::string& runStart, const std::string& table);

// The line as the file holds it (without the line end), and back; false for a
// line that is not one of the two kinds whole.
std::string HistoryLine(const HistoryEntry& entry);
bool ParseHistoryLine(const std::string& line, HistoryEntry& entry);

} // namespace convert
