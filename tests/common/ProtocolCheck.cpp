/*
 * Gathers a table's figures from independent readers and from the protocol page into one form, so
 * that a test can compare them with ==. The Python script prints tagged lines parted by TAB, which
 * CheckScript cuts up and FiguresOf or ShowProtocol sorts by tag. PageFigures then builds the same
 * TableFigures from the page's totals. Two helpers find the protocol's path in a log and list the
 * files under a folder.
 */
#include "ProtocolCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LogLines.h"
#include "RunCommand.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace {

// The lines a mode of the script prints, each cut into its items.
std::vector<std::vector<std::string>> CheckScript(const std::vector<std::string>& args, bool mayFail = false) {
    std::vector<std::string> command{"/usr/bin/python3", PROTOCOL_CHECK_PY};
    command.insert(command.end(), args.begin(), args.end());
    const CommandResult result = RunCommand(command);
    if (!mayFail) {
        EXPECT_EQ(result.exitCode, 0) << result.output;
    }
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);) lines.push_back(SplitTabs(line));
    return lines;
}

TableFigures FiguresOf(const std::vector<std::vector<std::string>>& lines) {
    TableFigures figures;
    for (const auto& items : lines) {
        // Lines with another number of items are passed over, which keeps the indexing in range.
        // The values stay text joined by TAB, as PageFigures joins them: NUMBER, X, 3, 10.50
        // becomes numbers["X"] = "3\t10.50".
        if (items[0] == "RECORDS" && items.size() == 3) figures.records = items[1] + "\t" + items[2];
        if (items[0] == "NUMBER" && items.size() == 4) figures.numbers[items[1]] = items[2] + "\t" + items[3];
        if (items[0] == "DATE" && items.size() == 5)
            figures.dates[items[1]] = items[2] + "\t" + items[3] + "\t" + items[4];
    }
    return figures;
}

} // namespace

// GoogleTest finds this overload by the argument's type and uses it to show both sides when a
// comparison fails.
void PrintTo(const TableFigures& figures, std::ostream* out) {
    *out << "records " << figures.records << "; ";
    for (const auto& [field, n] : figures.numbers) *out << field << " " << n << "; ";
    for (const auto& [field, d] : figures.dates) *out << field << " " << d << "; ";
}

ProtocolShown ShowProtocol(const std::filesystem::path& page) {
    ProtocolShown shown;
    // The exit code is let pass here, so what the script finds wrong reaches the caller in
    // shown.bad.
    for (const auto& items : CheckScript({"page", page.string()}, true)) {
        if (items[0] == "BAD" && items.size() == 2) shown.bad.push_back(items[1]);
        if (items[0] == "FACT" && items.size() == 3) shown.facts[items[1]] = items[2];
        if (items[0] == "TABLE" && items.size() == 3) shown.outcomes[items[1]] = items[2];
        // The tag is dropped, leaving seven columns; PageFigures relies on that when it reads
        // row[3] and row[4].
        if (items[0] == "TOTAL" && items.size() == 8) shown.totals.emplace_back(items.begin() + 1, items.end());
        if (items[0] == "UNFIT" && items.size() == 6) shown.unfit.emplace_back(items.begin() + 1, items.end());
    }
    return shown;
}

TableFigures DbfFigures(const std::filesystem::path& table) { return FiguresOf(CheckScript({"dbf", table.string()})); }

TableFigures PascalFigures(const std::string& reader, const std::string& kind, const std::filesystem::path& oldFile,
                           bool keepDeleted) {
    const CommandResult dump = RunCommand({reader, kind, oldFile.string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    const std::filesystem::path file = oldFile.string() + ".dump";
    // The temporary stream closes at the end of this statement, so the dump is wholly written
    // before the script opens it.
    std::ofstream(file, std::ios::binary) << dump.output;
    std::vector<std::string> args{"pascal", kind, file.string()};
    if (keepDeleted) args.push_back("keep-deleted");
    return FiguresOf(CheckScript(args));
}

TableFigures PageFigures(const ProtocolShown& shown, const std::string& table, Side side) {
    TableFigures figures;
    std::map<std::string, std::string> items;
    for (const auto& row : shown.totals) {
        if (row[0] != table) continue;
        // Keyed "field/what", so that a field's count can be joined with its sum or dates,
        // whatever the order of the rows.
        items[row[1] + "/" + row[2]] = side == Side::Old ? row[3] : row[4];
    }
    // A total the page lacks reads as empty text, so a table without rows gets "\t" here and not
    // an empty string.
    figures.records = items["tabulka/záznamy"] + "\t" + items["tabulka/vymazané záznamy"];
    for (const auto& [key, value] : items) {
        const std::string field = key.substr(0, key.find('/'));
        const std::string what = key.substr(key.find('/') + 1);
        // Looking up a missing sum inserts it during the loop, which std::map allows without
        // upsetting the iteration; the new key matches neither test.
        if (what == "počet hodnot") figures.numbers[field] = value + "\t" + items[field + "/součet"];
        if (what == "počet dat")
            figures.dates[field] =
                value + "\t" + items[field + "/nejdřívější datum"] + "\t" + items[field + "/nejpozdější datum"];
    }
    return figures;
}

std::filesystem::path ProtocolNamedIn(const std::vector<std::string>& cp1250LogLines) {
    const std::string named = "Předávací protokol: ";
    for (const std::string& line : cp1250LogLines) {
        const std::string utf8 = platform::Utf8FromCp1250(line);
        // The first match wins. The prefix must begin the line, so the line naming the protocol's
        // copy is not taken.
        if (utf8.rfind(named, 0) == 0) return std::filesystem::u8path(utf8.substr(named.size()));
    }
    return {};
}

// Each level puts its folder's name before what the level below returns, so the names are relative
// to the folder first asked for. Folders without files leave no trace.
std::vector<std::string> FilesUnder(const std::string& winFolder) {
    std::vector<std::string> names = platform::FolderEntries(winFolder, platform::EntryKind::Files);
    for (const std::string& folder : platform::FolderEntries(winFolder, platform::EntryKind::Folders))
        for (const std::string& name : FilesUnder(winFolder + folder + "\\")) names.push_back(folder + "\\" + name);
    return names;
}
