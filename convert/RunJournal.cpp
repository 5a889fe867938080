/*
 * Writes and reads the journal's text and makes, renames and removes the small files that stand
 * beside a table's backup. Text and ReadJournal are the two halves of one format and have to
 * change together. The state of a table lies in file names, not in memory: the ending tells a
 * journal, a put-back, a commit mark and a sign apart, and the path and name functions translate
 * both ways. Functions that change such a name flush the folder afterwards, except for the sign,
 * and their failures carry the step they happened in.
 */
#include "convert/RunJournal.h"

#include <charconv>
#include <cstddef>

#include "convert/ConvertTexts.h"
#include "convert/HeldFiles.h"
#include "platform/Dropped.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/FileState.h"
#include "platform/Flush.h"
#include "platform/Folders.h"
#include "support/FileNames.h"
#include "support/Files.h"
#include "support/Text.h"

namespace convert {
namespace {

// These endings are on users' disks. A changed one would leave the files of earlier runs
// unrecognised at the next start.
const char* const Extension = ".jnl";
const char* const PuttingBack = ".vraceni";
const char* const PartEnd = ".part";
const char* const MarkEnd = ".hotovo";
const char* const SignEnd = ".stav";
const char* const TableFileEnds[] = {".DBF", ".DBT", ".idx"};
// ReadJournal skips the first line unread, so the wording is free to change, but it has to stay a
// single line.
const char* const Heading =
    "Konverze dat: záznam o rozpracované tabulce. Dokud tento soubor existuje, program při dalším spuštění vrátí "
    "tabulku do stavu před převodem ze souborů v této složce. Soubor nemažte ručně.";
const char* const MarkText =
    "Konverze dat: tabulka byla převedena celá. Záznam o převodu vedle tohoto souboru už neplatí a program jej "
    "při dalším spuštění smaže.";
const char* const SignText =
    "Konverze dat: čas poslední změny tohoto souboru říká, kdy převod tabulky naposledy pracoval.";
// Written last, so a journal cut short anywhere lacks it and is refused as damaged.
const char* const EndMark = "konec";

// A file name only: a journal never sends a put-back outside its folders.
bool PlainName(const std::string& name) {
    // Rejecting both slashes and the colon stops "..\X.DBF" as well as "C:X.DBF"; the two dot
    // names contain none of these and are tested by themselves.
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
}

bool SameName(const std::string& a, const std::string& b) { return platform::EqualUpperAscii(a, b); }

bool EndsWith(const std::string& fileName, const std::string& end) {
    // The name must be longer than the ending, so a bare ".jnl" does not count: there would be no
    // table name in front. Case is ignored, so "POHYBY.JNL" does count.
    return fileName.size() > end.size() && SameName(fileName.substr(fileName.size() - end.size()), end);
}

// NAME of NAME + end; empty when the name does not end so.
std::string Before(const std::string& fileName, const std::string& end) {
    return EndsWith(fileName, end) ? fileName.substr(0, fileName.size() - end.size()) : std::string();
}

bool IsTableFile(const std::string& name, const std::string& table) {
    for (const char* end : TableFileEnds)
        if (SameName(name, table + end)) return true;
    return false;
}

bool ReadNumber(const std::string& text, std::int64_t& number) {
    // The whole text has to be the number: "123x" stops at the x, and an empty or too large value
    // fails too. `number` may already be changed on failure ("123x" leaves 123), so go by the
    // result.
    const char* const end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    return !text.empty() && error == std::errc() && ptr == end;
}

std::string Text(const Journal& journal) {
    std::string text = platform::Cp1250FromUtf8(Heading) + "\r\n";
    text += "agenda\t" + journal.agenda + "\r\n";
    text += "tabulka\t" + journal.table + "\r\n";
    text += "zahajeni\t" + journal.runStart + "\r\n";
    for (const JournalFile& file : journal.files) {
        // The tab before the copy's name is written even when there is no copy, which gives a file
        // made by the run its four fields, the last one empty. A saved file with a fingerprint
        // gets three more, seven in all; ReadJournal accepts just these two counts.
        text += "soubor\t" + file.name + "\t" + (file.existed ? "ano" : "ne") + "\t" + file.copy;
        if (file.existed && !file.fingerprint.empty())
            text += "\t" + Decimal(file.size) + "\t" + file.fingerprint + "\t" + Decimal(file.changed);
        text += "\r\n";
    }
    if (!journal.signFile.empty()) text += "stav\t" + journal.signFile + "\r\n";
    return text + EndMark + "\r\n";
}

} // namespace

std::string JournalPath(const std::string& backupFolder, const std::string& table, bool puttingBack) {
    // The folder is joined as it is, so it must end with its separator.
    return backupFolder + table + (puttingBack ? PuttingBack : "") + Extension;
}

std::string CommitMarkPath(const std::string& backupFolder, const std::string& table) {
    return backupFolder + table + MarkEnd;
}

std::string SignPath(const std::string& backupFolder, const std::string& table) {
    return backupFolder + table + SignEnd;
}

bool IsJournalName(const std::string& fileName) { return EndsWith(fileName, Extension); }

bool IsUnfinishedName(const std::string& fileName) { return EndsWith(fileName, PartEnd); }

std::string TableOfJournal(const std::string& fileName) {
    // The longer ending is tried first, because "POHYBY.vraceni.jnl" also ends in ".jnl" and would
    // otherwise give the table "POHYBY.vraceni".
    const std::string table = Before(fileName, std::string(PuttingBack) + Extension);
    return table.empty() ? Before(fileName, Extension) : table;
}

std::string TableOfCommitMark(const std::string& fileName) { return Before(fileName, MarkEnd); }

std::string TableOfSign(const std::string& fileName) { return Before(fileName, SignEnd); }

platform::Result WriteJournal(const std::string& path, const Journal& journal) {
    // RenameWhenFree is handed in as the renaming step, so that a file held for a moment by
    // another program does not fail the write (rule J11).
    return support::ReplaceFileWhole(path, Text(journal), RenameWhenFree).During(Texts().stepJournal);
}

platform::Expected<Journal> ReadJournal(const std::string& path) {
    const auto& texts = Texts();
    const platform::Expected<std::vector<std::string>> text = platform::ReadTextLines(path);
    if (!text) return text.Status();
    const std::vector<std::string>& lines = *text;
    const platform::Result damaged = platform::Result::Failure(path, texts.journalDamaged);
    const std::string fileName = support::BareFileName(path);
    Journal read;
    bool ended = false;
    // Starts at 1 to pass over the heading and stops at the end mark; lines after the mark are not
    // looked at.
    for (std::size_t i = 1; i < lines.size() && !ended; ++i) {
        const std::vector<std::string> items = support::SplitItems(lines[i], '\t');
        const std::string& key = items[0];
        if (key == EndMark) {
            ended = true;
        } else if (key == "soubor" && (items.size() == 4 || items.size() == 7)) {
            JournalFile file;
            file.name = items[1];
            file.existed = items[2] == "ano";
            if (!PlainName(file.name) || (file.existed && !PlainName(items[3]))) return damaged;
            if (file.existed) file.copy = items[3];
            // Size, fingerprint and time describe a saved copy, so seven fields on a file that did
            // not exist are damage. A SHA-256 in hex has 64 characters.
            if (items.size() == 7 && (!file.existed || !ReadNumber(items[4], file.size) ||
                                      items[5].size() != 64 || !ReadNumber(items[6], file.changed)))
                return damaged;
            if (items.size() == 7) file.fingerprint = items[5];
            read.files.push_back(std::move(file));
        } else if (items.size() == 2 && key == "agenda") {
            // The agenda is a folder path and cannot pass PlainName; it is kept for people to read
            // and is not checked.
            read.agenda = items[1];
        } else if (items.size() == 2 && key == "tabulka" && PlainName(items[1])) {
            read.table = items[1];
        } else if (items.size() == 2 && key == "zahajeni") {
            read.runStart = items[1];
        } else if (items.size() == 2 && key == "stav" && PlainName(items[1])) {
            read.signFile = items[1];
        } else {
            // An unknown key or a wrong number of fields spoils the whole journal. A new kind of
            // line must therefore be accepted here before Text writes it, and programs without
            // that change will refuse such journals.
            return damaged;
        }
    }
    if (!ended || read.table.empty()) return damaged;
    // It puts back its own table only, with that table's files and copies only:
    // any other name would make the put-back replace or remove a file it has no
    // business with (rule J3).
    if (!SameName(TableOfJournal(fileName), read.table))
        return platform::Result::Failure(path, texts.journalOfTable + read.table + texts.journalNamed + fileName);
    std::vector<std::string> seen;
    for (const JournalFile& file : read.files) {
        // For table POHYBY, a file OTHER.DBF is foreign by its name, and POHYBY.DBF with the copy
        // POHYBY.idx is foreign by its copy. The pointer keeps the offending name for the message.
        const std::string* foreign = !IsTableFile(file.name, read.table) ? &file.name
                                     : file.existed && !SameName(file.copy, file.name) ? &file.copy
                                                                                      : nullptr;
        // A name listed twice, in whatever case, is refused too: the second put-back of a file
        // would find its copy already moved.
        for (const std::string& earlier : seen)
            if (SameName(earlier, file.name)) foreign = &file.name;
        if (foreign)
            return platform::Result::Failure(path, texts.journalNamesFile + *foreign + texts.journalNotOfTable +
                                                       read.table + texts.journalNotOfTableEnd);
        seen.push_back(file.name);
    }
    if (!read.signFile.empty() && !SameName(read.signFile, read.table + SignEnd))
        return platform::Result::Failure(path, texts.journalNamesFile + read.signFile + texts.journalNotOfTable +
                                                   read.table + texts.journalNotOfTableEnd);
    // Taken from the file's name, since MarkPuttingBack only renames the journal and leaves its
    // text as it was.
    read.puttingBack = SameName(fileName, read.table + PuttingBack + Extension);
    return read;
}

platform::Result MarkPuttingBack(const std::string& backupFolder, const std::string& table) {
    const std::string marked = JournalPath(backupFolder, table, true);
    // A put-back that was cut short comes through here again; its journal already has the new name
    // and there is nothing left to rename.
    if (platform::FileExists(marked)) return {};
    platform::Result renamed = RenameWhenFree(JournalPath(backupFolder, table), marked);
    // Flushed before success is reported, because the caller moves table files next and the new
    // name has to outlast a power cut by then.
    if (renamed) renamed = platform::FlushFolder(backupFolder);
    return std::move(renamed.During(Texts().stepJournal));
}

platform::Result RemoveJournal(const std::string& path) {
    platform::Result removed = DeleteWhenFree(path);
    // A failed flush is a failure although the file is gone from view: the deletion might not
    // survive a power cut, and the journal would stand again.
    if (removed) removed = platform::FlushFolder(support::FileFolder(path));
    return std::move(removed.During(Texts().stepRemoveJournal));
}

platform::Result WriteCommitMark(const std::string& backupFolder, const std::string& table) {
    // Its name is the mark: the text is for people, and a text lost in a power cut
    // leaves the mark in place (rule J4).
    platform::Result marked = support::WriteSmallFile(CommitMarkPath(backupFolder, table), platform::Cp1250FromUtf8(MarkText));
    if (marked) marked = platform::FlushFolder(backupFolder);
    return std::move(marked.During(Texts().stepCommit));
}

platform::Result WriteSign(const std::string& path) {
    return support::WriteSmallFile(path, platform::Cp1250FromUtf8(SignText)).During(Texts().stepJournal);
}

platform::Result RefreshSign(const std::string& path) {
    // Writes the byte that is already there, so the text stays the same and only the time of last
    // change moves. The text is converted before it is cut, which makes the piece one byte of the
    // file as WriteSign wrote it.
    return platform::RefreshFile(path, platform::Cp1250FromUtf8(SignText).substr(0, 1));
}

} // namespace convert
