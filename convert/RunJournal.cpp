#include "convert/RunJournal.h"

#include <cstddef>

#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/Flush.h"
#include "platform/Folders.h"
#include "platform/Dropped.h"
#include "convert/ConvertTexts.h"
#include "support/FileNames.h"
#include "support/Files.h"
#include "support/Text.h"

namespace convert {
namespace {

const char* const Extension = ".jnl";
const char* const PuttingBack = ".vraceni";
const char* const PartEnd = ".part";
const char* const Heading =
    "Konverze dat: záznam o rozpracované tabulce. Dokud tento soubor existuje, program při dalším spuštění vrátí "
    "tabulku do stavu před převodem ze souborů v této složce. Soubor nemažte ručně.";
const char* const EndMark = "konec";

// A file name only: a journal never sends a put-back outside its folders.
bool PlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
}

std::string Text(const Journal& journal) {
    std::string text = platform::Cp1250FromUtf8(Heading) + "\r\n";
    text += "agenda\t" + journal.agenda + "\r\n";
    text += "tabulka\t" + journal.table + "\r\n";
    text += "zahajeni\t" + journal.runStart + "\r\n";
    for (const JournalFile& file : journal.files)
        text += "soubor\t" + file.name + "\t" + (file.existed ? "ano" : "ne") + "\t" + file.copy + "\r\n";
    return text + EndMark + "\r\n";
}

} // namespace

std::string JournalPath(const std::string& backupFolder, const std::string& table, bool puttingBack) {
    return backupFolder + table + (puttingBack ? PuttingBack : "") + Extension;
}

namespace {

bool EndsWith(const std::string& fileName, const std::string& end) {
    return fileName.size() > end.size() && platform::EqualUpperAscii(fileName.substr(fileName.size() - end.size()), end);
}

} // namespace

bool IsJournalName(const std::string& fileName) { return EndsWith(fileName, Extension); }

bool IsUnfinishedName(const std::string& fileName) { return EndsWith(fileName, PartEnd); }

platform::Result WriteJournal(const std::string& path, const Journal& journal) {
    return support::ReplaceFileWhole(path, Text(journal)).During(Texts().stepJournal);
}

bool ReadJournal(const std::string& path, Journal& journal) {
    std::vector<std::string> lines;
    if (!platform::ReadTextLines(path, lines)) return false;
    Journal read;
    bool ended = false;
    for (std::size_t i = 1; i < lines.size() && !ended; ++i) {
        const std::vector<std::string> items = support::SplitItems(lines[i], '\t');
        const std::string& key = items[0];
        if (key == EndMark) {
            ended = true;
        } else if (key == "soubor" && items.size() == 4) {
            const bool existed = items[2] == "ano";
            if (!PlainName(items[1]) || (existed && !PlainName(items[3]))) return false;
            read.files.push_back({items[1], existed, existed ? items[3] : std::string()});
        } else if (items.size() == 2 && key == "agenda") {
            read.agenda = items[1];
        } else if (items.size() == 2 && key == "tabulka" && PlainName(items[1])) {
            read.table = items[1];
        } else if (items.size() == 2 && key == "zahajeni") {
            read.runStart = items[1];
        } else {
            return false;
        }
    }
    if (!ended || read.table.empty()) return false;
    read.puttingBack = path == JournalPath(support::FileFolder(path), read.table, true);
    journal = std::move(read);
    return true;
}

platform::Result MarkPuttingBack(const std::string& backupFolder, const std::string& table) {
    const std::string marked = JournalPath(backupFolder, table, true);
    if (platform::FileExists(marked)) return {};
    platform::Result renamed = platform::RenameFile(JournalPath(backupFolder, table), marked);
    if (renamed) renamed = platform::FlushFolder(backupFolder);
    return std::move(renamed.During(Texts().stepJournal));
}

platform::Result RemoveJournal(const std::string& path) {
    platform::Result removed = platform::DeleteFile(path);
    if (removed) removed = platform::FlushFolder(support::FileFolder(path));
    return std::move(removed.During(Texts().stepRemoveJournal));
}

} // namespace convert
