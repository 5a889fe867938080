/*
 * Reads, checks and rewrites the text file in which an agenda's conversions are remembered.
 * ReadHistory sorts the file into a state and, when it is usable, gives both the parsed entries
 * and the raw lines. AddToHistory and WithdrawFromHistory start from that reading, change the raw
 * lines and hand them to Write, which replaces the file whole. HistoryLine and ParseHistoryLine
 * are each other's inverse and must agree on the number and order of items. Nothing is cached or
 * locked here between calls: the file itself is the only shared state.
 */
#include "convert/History.h"

#include <charconv>
#include <cstddef>

#include "convert/ConvertTexts.h"
#include "convert/TableBackup.h"
#include "platform/Dropped.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/Flush.h"
#include "platform/Folders.h"
#include "support/FileNames.h"
#include "support/Files.h"
#include "support/Text.h"

namespace convert {
namespace {

const char* const FileName = "PREVODY.txt";
const char* const Title = "Konverze dat - historie převodů";
const char* const VersionWord = "verze ";
constexpr int Version = 1;
const char* const Purpose =
    "Program sem zapisuje každý zahájený převod a každou převedenou tabulku této agendy. Podle historie pozná, "
    "že by přidal záznamy téhož starého souboru podruhé, a které tabulky přerušeného převodu zbývají. Soubor "
    "neupravujte; smazáním začne historie znovu.";
const char* const RunColumns =
    "#prevod\tzahájen\tzáloha\tzpůsob\tvymazané\tagenda\tstaré soubory\ttabulky";
const char* const TableColumns =
    "#tabulka\tpřevod zahájen\tzáloha\tpřevedena\ttabulka\tzpůsob\tvymazané\tstarý soubor\tvelikost\tzměněn\t"
    "SHA-256\tzáznamů\tzapsáno\tvynecháno vymazaných\tbez položky\tbez čísla\tnečitelných\ttabulka po převodu";
// These words are part of the file format: the parsers compare them exactly, so changing one makes
// the histories already written count as damaged. They are plain ASCII and need no conversion to
// Windows-1250, unlike the title, the purpose and the columns.
const char* const RunKey = "prevod";
const char* const TableKey = "tabulka";
const char* const Overwrite = "prepsat";
const char* const Append = "pridat";
const char* const LeaveOut = "vynechat";
const char* const Keep = "ponechat";
// Both counts include the key word at item 0. A table line has 13 items up to the written records,
// then four reasons for leaving out (13 to 16) and the table's fingerprints (17), 18 together.
constexpr std::size_t RunItems = 8;
constexpr std::size_t TableItems = 18;

// An item never carries the file's separators.
std::string Item(std::string text) {
    // One blank for one character, so the text keeps its length but not its exact content: a tab
    // in a name comes back as a blank.
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string Joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : separator) + Item(items[i]);
    return text;
}

bool Number(const std::string& text, std::int64_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12a" is refused by the test of
    // the end, and an overflow by the error. It accepts a minus sign, hence the last test. On
    // false, value may have been changed.
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool Count(const std::string& text, std::int32_t& value) {
    std::int64_t number = 0;
    if (!Number(text, number) || number > INT32_MAX) return false;
    value = static_cast<std::int32_t>(number);
    return true;
}

bool Fingerprint(const std::string& text) {
    // Empty stands for a file that could not be read and is valid. Otherwise exactly 64 lower-case
    // hex digits are needed; upper case is refused.
    if (text.empty()) return true;
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// "UZIVATEL.DBF:<SHA-256> UZIVATEL.idx:<SHA-256>", a fingerprint empty where a
// file could not be read.
bool TableFingerprints(const std::string& text) {
    for (const std::string& item : support::SplitItems(text, ' ')) {
        const std::size_t colon = item.find(':');
        // A name must stand before the colon: "UZIVATEL.DBF:" passes with its empty fingerprint,
        // ":" alone does not.
        if (colon == 0 || colon == std::string::npos || !Fingerprint(item.substr(colon + 1))) return false;
    }
    return true;
}

// Each change writes the file whole, its last line ended: one that ends otherwise was cut.
bool EndsWithLineEnd(const std::string& path) {
    platform::File file;
    if (!file.Open(path, platform::Access::Read, platform::Share::DenyNone)) return false;
    const platform::Expected<std::int64_t> size = file.Size();
    char last = '\n';
    // An empty file has no last byte to read; last then keeps its initial line end and the file
    // passes. A failed size or read counts as not ended.
    const bool read = size && (*size == 0 || file.ReadAt(*size - 1, &last, 1));
    platform::Drop(file.Close(), platform::Dropped::OnlyRead);
    return read && last == '\n';
}

bool Choice(const std::string& text, const char* yes, const char* no, bool& value) {
    // A word that is neither of the two leaves value false, so only the returned result tells a
    // real "no" from a bad item.
    value = text == yes;
    return value || text == no;
}

std::string Heading() {
    return platform::Cp1250FromUtf8(Title) + "\t" + VersionWord + std::to_string(Version) + "\t" +
           platform::Cp1250FromUtf8(Purpose);
}

// The heading's version ("verze 1"), or 0 when the line is not the heading of
// this program's history.
int HeadingVersion(const std::vector<std::string>& items) {
    if (items.size() < 2 || items[0] != platform::Cp1250FromUtf8(Title)) return 0;
    const std::string& version = items[1];
    const std::size_t word = std::string(VersionWord).size();
    std::int64_t number = 0;
    // For "verze 1" the first six characters are compared and "1" is parsed. A shorter item
    // already fails the comparison, so substr is not reached with a start past its end.
    if (version.compare(0, word, VersionWord) != 0 || !Number(version.substr(word), number) || number < 1) return 0;
    // Higher versions are all given as Version + 1, which is enough for the caller's comparison
    // and keeps a huge number from overflowing the int.
    return number > Version ? Version + 1 : static_cast<int>(number);
}

bool ParseRun(const std::vector<std::string>& items, HistoryRun& run) {
    // The exact count is checked first because the items below are taken by index.
    if (items.size() != RunItems) return false;
    run.start = items[1];
    run.backup = items[2];
    run.agenda = items[5];
    run.source = items[6];
    run.tables.clear();
    for (const std::string& table : support::SplitItems(items[7], ' '))
        if (!table.empty()) run.tables.push_back(table);
    return !run.start.empty() && !run.backup.empty() && Choice(items[3], Overwrite, Append, run.overwrite) &&
           Choice(items[4], LeaveOut, Keep, run.leaveOutDeleted);
}

bool ParseTable(const std::vector<std::string>& items, HistoryTable& table) {
    if (items.size() != TableItems) return false;
    table.runStart = items[1];
    table.backup = items[2];
    table.finished = items[3];
    table.table = items[4];
    table.oldFile = items[7];
    table.oldChanged = items[9];
    table.oldFingerprint = items[10];
    table.tableFingerprint = items[17];
    TableAccount& account = table.account;
    // The && stops at the first bad count. The accounts are only checked as numbers, not against
    // each other: nothing here demands that written and left out add up to the old records.
    bool counted = Count(items[11], account.oldRecords) && Count(items[12], account.written);
    for (std::size_t reason = 0; reason < LeftOutReasons; ++reason)
        counted = counted && Count(items[13 + reason], account.leftOut[reason]);
    return counted && !table.runStart.empty() && !table.backup.empty() && !table.table.empty() &&
           Choice(items[5], Overwrite, Append, table.overwrite) &&
           Choice(items[6], LeaveOut, Keep, table.leaveOutDeleted) && Number(items[8], table.oldSize) &&
           Fingerprint(table.oldFingerprint) && TableFingerprints(table.tableFingerprint);
}

// What the problem of a damaged file is, for the log.
std::string DamagedAt(std::size_t lineNo) {
    return Texts().historyLine + std::to_string(lineNo) + Texts().historyLineDamaged;
}

History Unusable(HistoryState state, std::string problem) {
    History history;
    history.state = state;
    history.problem = std::move(problem);
    return history;
}

platform::Result Write(const std::string& targetDir, const std::vector<std::string>& lines) {
    const std::string root = BackupRoot(targetDir);
    if (!platform::FolderExists(root)) {
        platform::Result made = platform::CreateFolder(root);
        // The new folder's entry lies in the agenda folder, so that one is flushed; otherwise a
        // power failure could lose the folder together with the history in it.
        if (made) made = platform::FlushFolder(targetDir);
        if (!made) return std::move(made.During(Texts().stepHistory));
    }
    std::string text;
    // The last line gets its line end too; EndsWithLineEnd depends on it to recognise a cut file.
    for (const std::string& line : lines) text += line + "\r\n";
    return support::ReplaceFileWhole(HistoryPath(targetDir), text).During(Texts().stepHistory);
}

} // namespace

bool History::Writable() const {
    // In the missing and empty states there is nothing to lose. In the others a rewrite would
    // destroy content that could not be understood or read.
    return state == HistoryState::Usable || state == HistoryState::Missing || state == HistoryState::Empty;
}

std::string HistoryPath(const std::string& targetDir) { return BackupRoot(targetDir) + FileName; }

std::string BackupName(const std::string& targetDir, const std::string& backupFolder) {
    const std::string root = BackupRoot(targetDir);
    // The root ends with a backslash, so a folder such as "ZALOHA2" does not match. In the agenda
    // "D:\UCTO\", "D:\UCTO\ZALOHA\20270103-142958\" becomes "ZALOHA\20270103-142958\". The root
    // itself is not longer than the root and stays a whole path.
    if (backupFolder.size() > root.size() && platform::EqualUpperAscii(backupFolder.substr(0, root.size()), root))
        return "ZALOHA\\" + backupFolder.substr(root.size());
    return backupFolder;
}

std::string HistoryLine(const HistoryEntry& entry) {
    if (entry.isRun) {
        const HistoryRun& r = entry.run;
        // The tables are joined by blanks first and then form a single item, the eighth, which
        // ParseRun splits again.
        return Joined({RunKey, r.start, r.backup, r.overwrite ? Overwrite : Append, r.leaveOutDeleted ? LeaveOut : Keep,
                       r.agenda, r.source, Joined(r.tables, " ")},
                      "\t");
    }
    const HistoryTable& t = entry.table;
    const TableAccount& a = t.account;
    std::vector<std::string> items{TableKey,
                                   t.runStart,
                                   t.backup,
                                   t.finished,
                                   t.table,
                                   t.overwrite ? Overwrite : Append,
                                   t.leaveOutDeleted ? LeaveOut : Keep,
                                   t.oldFile,
                                   Decimal(t.oldSize),
                                   t.oldChanged,
                                   t.oldFingerprint,
                                   Decimal(a.oldRecords),
                                   Decimal(a.written)};
    // The array's own order decides the columns; ParseTable reads them back from item 13 in the
    // same order.
    for (const std::int32_t leftOut : a.leftOut) items.push_back(Decimal(leftOut));
    items.push_back(t.tableFingerprint);
    return Joined(items, "\t");
}

bool ParseHistoryLine(const std::string& line, HistoryEntry& entry) {
    const std::vector<std::string> items = support::SplitItems(line, '\t');
    entry.isRun = items[0] == RunKey;
    if (entry.isRun) return ParseRun(items, entry.run);
    return items[0] == TableKey && ParseTable(items, entry.table);
}

History ReadHistory(const std::string& targetDir) {
    const std::string path = HistoryPath(targetDir);
    // A folder under the history's name is not taken for a missing file, which would make the
    // history writable.
    if (!platform::FileExists(path) && !platform::FolderExists(path)) return {};
    History history;
    platform::Expected<std::vector<std::string>> read = platform::ReadTextLines(path);
    if (!read) {
        const platform::Result& failure = read.Status();
        return Unusable(HistoryState::Unreadable, failure.What().empty() ? failure.Reason() : failure.What());
    }
    history.lines = std::move(*read);
    if (history.lines.empty()) {
        history.state = HistoryState::Empty;
        return history;
    }
    const std::vector<std::string> heading = support::SplitItems(history.lines[0], '\t');
    const int version = HeadingVersion(heading);
    // The heading is judged before the line end and the entries, so another program's file or a
    // newer version is reported as such and not as a damaged line.
    if (version == 0) return Unusable(HistoryState::Damaged, Texts().historyForeign);
    if (version > Version) return Unusable(HistoryState::Newer, Texts().historyNewer + heading[1]);
    if (!EndsWithLineEnd(path)) return Unusable(HistoryState::Damaged, DamagedAt(history.lines.size()));
    for (std::size_t i = 1; i < history.lines.size(); ++i) {
        const std::string& line = history.lines[i];
        // Skipped lines give no entry but stay in lines, so the column headings survive a rewrite.
        if (line.empty() || line[0] == '#') continue;
        HistoryEntry entry;
        if (!ParseHistoryLine(line, entry)) return Unusable(HistoryState::Damaged, DamagedAt(i + 1));
        history.entries.push_back(std::move(entry));
    }
    history.state = HistoryState::Usable;
    return history;
}

platform::Result AddToHistory(const std::string& targetDir, const HistoryEntry& entry) {
    History history = ReadHistory(targetDir);
    // A history that must not be touched gives success, so the caller cannot tell from the result
    // that nothing was added.
    if (!history.Writable()) return {};
    // A missing or empty file starts with three lines: the heading and the two column lines.
    if (history.state != HistoryState::Usable)
        history.lines = {Heading(), platform::Cp1250FromUtf8(RunColumns), platform::Cp1250FromUtf8(TableColumns)};
    history.lines.push_back(HistoryLine(entry));
    return Write(targetDir, history.lines);
}

platform::Result WithdrawFromHistory(const std::string& targetDir, const std::string& backupFolder,
                                     const std::string& runStart, const std::string& table) {
    History history = ReadHistory(targetDir);
    if (history.state != HistoryState::Usable) return {};
    // The lines hold the shortened name, so the folder must be shortened the same way before it is
    // compared.
    const std::string backup = BackupName(targetDir, backupFolder);
    // Only the table's last line can be the dead run's: no run came after it.
    for (std::size_t i = history.lines.size(); i-- > 1;) {
        HistoryEntry entry;
        if (!ParseHistoryLine(history.lines[i], entry) || entry.isRun || entry.table.table != table) continue;
        // The table's newest line belongs to another run, so the search ends here; going on could
        // remove an older line that is still true.
        if (entry.table.backup != backup || entry.table.runStart != runStart) return {};
        history.lines.erase(history.lines.begin() + static_cast<std::ptrdiff_t>(i));
        return Write(targetDir, history.lines);
    }
    return {};
}

} // namespace convert
