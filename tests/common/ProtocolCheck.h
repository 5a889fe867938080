#pragma once
// A run's transfer protocol as the tests look at it: read with Python's HTML
// parser (tests/common/protocol_check.py), and the figures of a table as Debian's
// dbfread or the Free Pascal reader of the old files give them, to compare with
// the totals the page shows. Texts in UTF-8. The witnesses run on the Linux side
// only (SKIP_WITHOUT_WITNESS).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct ProtocolShown {
    std::vector<std::string> bad;                  // what the page check found wrong
    std::map<std::string, std::string> facts;      // the run's facts
    std::map<std::string, std::string> outcomes;   // by table
    std::vector<std::vector<std::string>> totals;  // table, field, what, old, new, explained, agrees
    std::vector<std::vector<std::string>> unfit;   // table, record, field, old, stored
};
ProtocolShown ShowProtocol(const std::filesystem::path& page);

// A table's figures: records and deletion marks, per number field its count and
// sum, per date field its count, first and last date, each as "n\tm..." items.
struct TableFigures {
    std::string records;
    std::map<std::string, std::string> numbers;
    std::map<std::string, std::string> dates;
    bool operator==(const TableFigures&) const = default;
};
void PrintTo(const TableFigures& figures, std::ostream* out);

TableFigures DbfFigures(const std::filesystem::path& table);
// KIND of OldFilesReader (HISTORY, NADRESY): the records a run converts.
TableFigures PascalFigures(const std::string& reader, const std::string& kind, const std::filesystem::path& oldFile,
                           bool keepDeleted);
// What the page shows for the table: its old side or its table's side.
enum class Side { Old, Table };
TableFigures PageFigures(const ProtocolShown& shown, const std::string& table, Side side);

// The protocol that the log's line names ("Předávací protokol: PATH"); empty when
// no line names one.
std::filesystem::path ProtocolNamedIn(const std::vector<std::string>& cp1250LogLines);

// The names of the files in a folder (a Windows path ending in a backslash) and
// in the folders below it, as the program's own layer lists them (so also where a
// path is longer than Windows' 260 characters): "ZALOHA\\<run>\\PROTOKOL.html".
std::vector<std::string> FilesUnder(const std::string& winFolder);
