#include "convert/RunRefusals.h"

#include <optional>
#include <vector>

#include "convert/ConvertTexts.h"
#include "convert/Tables.h"
#include "convert/TransferProtocol.h"
#include "legacy/Table.h"
#include "legacy/layouts/Fuhrady.h"
#include "legacy/layouts/Headers.h"
#include "legacy/layouts/History.h"
#include "legacy/layouts/Nadresy.h"
#include "legacy/layouts/Users.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Path.h"
#include "support/FileNames.h"

namespace convert {
namespace {

// Enough of a file's start for its first line.
constexpr std::size_t FirstLineBytes = 256;

// The files of one kind that a run reads or writes, in one folder.
struct Place {
    const std::string& folder;
    const std::string& kind;  // how the box calls such a file
    std::vector<std::string> names;
};

std::vector<Place> PlacesOf(const Job& job) {
    const auto& texts = Texts();
    Place old{job.SourceDir, texts.logOverOldFile, {}};
    for (const char* name : {legacy::layouts::Nadresy::FileName, legacy::layouts::Users::FileName,
                             legacy::layouts::Headers::FileName, legacy::layouts::Headers::ArchiveFileName,
                             legacy::layouts::History::FileName, legacy::layouts::History::ArchiveFileName,
                             legacy::layouts::Fuhrady::FileName}) {
        old.names.push_back(name);
        old.names.push_back(support::BareFileName(legacy::Table::IndexListPath(name)));
    }
    Place tables{job.TargetDir, texts.logOverTableFile, {}};
    Place templates{job.TemplateDir, texts.logOverTemplate, {}};
    for (const TableStep& step : RunOrder()) {
        for (const char* extension : {".DBF", ".DBT", ".idx"}) {
            const std::string name = std::string(step.table) + extension;
            tables.names.push_back(name);
            tables.names.push_back(name + ".part");
            templates.names.push_back(name);
        }
    }
    return {old, tables, templates};
}

// The first line of a file, as far as its first bytes hold it; nothing when the
// file has no byte at all.
platform::Expected<std::optional<std::string>> FirstLine(const std::string& path) {
    platform::File file;
    if (platform::Result opened = file.Open(path, platform::Access::Read, platform::Share::DenyNone); !opened)
        return opened;
    std::string start(FirstLineBytes, '\0');
    platform::Expected<std::size_t> read = file.ReadSomeAt(0, start.data(), start.size());
    if (!read) return std::move(read).Status();
    if (*read == 0) return std::optional<std::string>();
    start.resize(*read);
    return std::optional<std::string>(start.substr(0, start.find_first_of("\r\n")));
}

// A log of this program starts with its header, or with the line of a table that
// the window put back when it opened the agenda.
bool StartsAsLog(const std::string& line) {
    const auto& texts = Texts();
    for (const std::string* start :
         {&texts.importHeader, &texts.trialHeader, &texts.restoredLine, &texts.notRestoredLine})
        if (line.rfind(*start, 0) == 0) return true;
    return false;
}

std::string Refused(const std::string& word, const std::string& path, const std::string& what) {
    return word + platform::ShownPath(path) + what + "\n" + Texts().runNotStarted;
}

// Whether the two paths name one file, existing or not: the same folder, however
// it is spelled, and the same name in any letter case.
bool SameFile(const std::string& a, const std::string& b) {
    const std::string folderA = support::FileFolder(a);
    const std::string folderB = support::FileFolder(b);
    return platform::SameEntry(folderA.empty() ? ".\\" : folderA, folderB.empty() ? ".\\" : folderB) &&
           platform::UpperCp1250(support::BareFileName(a)) == platform::UpperCp1250(support::BareFileName(b));
}

// A file the user names for the run to write afresh (`word` calls it): refused when
// it would take the place of an old file, a table's file or a template, and when
// it exists, holds something and is not such a file of this program (its first
// line, as `ours` knows it).
std::optional<std::string> WouldDestroy(const Job& job, const std::string& path, const std::string& word,
                                        bool (*ours)(const std::string& firstLine), const std::string& notOurs) {
    const auto& texts = Texts();
    const std::string folder = support::FileFolder(path);
    const std::string name = support::BareFileName(path);
    for (const Place& place : PlacesOf(job)) {
        if (!platform::SameEntry(folder.empty() ? ".\\" : folder, place.folder)) continue;
        for (const std::string& taken : place.names)
            if (platform::UpperCp1250(taken) == platform::UpperCp1250(name))
                return Refused(word, path, texts.logWouldOverwrite + place.kind + taken + ".");
    }
    if (!platform::FileExists(path)) return std::nullopt;
    const platform::Expected<std::optional<std::string>> line = FirstLine(path);
    if (!line) return Refused(word, path, texts.logUnreadable + line.Status().What() + ".");
    // A file whose first line is blank is none of ours either: each starts with its header.
    if (!line->has_value() || ours(**line)) return std::nullopt;
    return Refused(word, path, notOurs);
}

} // namespace

std::optional<std::string> TemplatesRefusal(const Job& job) {
    if (!platform::SameEntry(job.TargetDir, job.TemplateDir)) return std::nullopt;
    const auto& texts = Texts();
    return texts.agendaFolder + platform::ShownPath(job.TargetDir) + texts.isTemplatesFolder + "\n" +
           texts.runNotStarted;
}

std::optional<std::string> LogRefusal(const Job& job, const std::string& logPath) {
    return WouldDestroy(job, logPath, Texts().logWord, StartsAsLog, Texts().logNotALog);
}

std::optional<std::string> ProtocolCopyRefusal(const Job& job, const std::string& copyPath, const std::string& logPath) {
    const auto& texts = Texts();
    if (SameFile(copyPath, logPath))
        return Refused(texts.protocolWord, copyPath, texts.protocolOverLog + platform::ShownPath(logPath) + ".");
    return WouldDestroy(job, copyPath, texts.protocolWord, StartsAsProtocol, texts.protocolNotAProtocol);
}

} // namespace convert
