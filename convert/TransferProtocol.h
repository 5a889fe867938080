#pragma once
// The transfer protocol of a run: ZALOHA\<run>\PROTOKOL.html beside the run's
// backups, the page a person prints, signs and files with the books. The run
// gathers it as it goes (the log's lines of each table, what each conversion found:
// the old file and its fingerprint, the account of its records, the check, the
// control totals old beside new, the values that did not fit, the table's files
// after the run and their fingerprints, the backup), and writes it at its end. One
// self-contained Czech page: no scripts, nothing from outside, a print style for A4.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/ControlTotals.h"
#include "convert/OldFileFingerprint.h"
#include "convert/Reporter.h"
#include "convert/TableAccount.h"
#include "convert/Tables.h"
#include "platform/Result.h"

namespace convert {

struct TableFileAfter {
    std::string name;
    std::int64_t size = -1;
    std::string fingerprint;  // SHA-256 in hex; empty when it was not taken
};

struct TableProtocol {
    TableId id = TableId::Adresy;
    std::string table;
    std::string oldFile;
    std::vector<std::string> lines;  // the log's lines of the table, its under-way line first
    bool reached = false;            // its turn came in the run
    Outcome outcome = Outcome::NotConverted;
    std::string why;  // of a table put back

    // What its conversion found, as far as it got.
    std::optional<OldFileSeen> old;
    std::optional<TableAccount> account;
    std::optional<std::string> check;  // the check's words
    bool checkAgrees = false;
    bool totalsMade = false;  // both sides of the totals were made
    std::vector<TotalRow> totals;
    std::vector<UnfitField> unfit;
    std::int64_t mended = 0;  // numbers the table stored mended (the log's count)
    std::vector<TableFileAfter> files;
    std::string backupFolder;
    std::vector<std::string> saved;  // the table's files saved there
};

// What the run gathers for its protocol.
struct RunProtocol {
    std::string agenda;  // the agenda's line of zavody.ini, as the list shows it; empty when none was chosen
    std::string targetDir, sourceDir, templateDir;
    bool overwrite = false;
    bool leaveOutDeleted = false;
    std::string start, end;  // date and time, as the log writes them
    std::string result;      // the log's last line
    std::string backupFolder;
    std::string logPath;
    std::string computer, user;  // as the system names them
    std::vector<std::string> runLines;  // the log's lines outside any table
    std::vector<TableProtocol> tables;  // in the run's order

    // The table's part, made when its turn comes (or, unreached, at the run's end).
    TableProtocol& Begin(TableId id, bool reached = true);
    TableProtocol* Find(const std::string& table);
    // A line of the log: it goes to the table under way, else to the run's lines.
    void Line(const std::string& line);

private:
    TableProtocol* current_ = nullptr;
};

// "ZALOHA\<run>\PROTOKOL.html" in the run's backup folder.
std::string ProtocolPath(const std::string& backupFolder);

// The page, UTF-8. Every text that comes from files, the system or the user is
// escaped for HTML.
std::string ProtocolPage(const RunProtocol& protocol);

// Whether the file's first line is that of a protocol of this program, as the
// page's first line starts.
bool StartsAsProtocol(const std::string& firstLine);

} // namespace convert
