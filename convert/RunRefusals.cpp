#include "convert/RunRefusals.h"

#include <optional>
#include <vector>

#include "convert/ConvertTexts.h"
#include "convert/Tables.h"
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

std::string Refused(const std::string& logPath, const std::string& what) {
    const auto& texts = Texts();
    return texts.logWord + platform::ShownPath(logPath) + what + "\n" + texts.runNotStarted;
}

} // namespace

std::optional<std::string> TemplatesRefusal(const Job& job) {
    if (!platform::SameEntry(job.TargetDir, job.TemplateDir)) return std::nullopt;
    const auto& texts = Texts();
    return texts.agendaFolder + platform::ShownPath(job.TargetDir) + texts.isTemplatesFolder + "\n" +
           texts.runNotStarted;
}

std::optional<std::string> LogRefusal(const Job& job, const std::string& logPath) {
    const auto& texts = Texts();
    const std::string folder = support::FileFolder(logPath);
    const std::string name = support::BareFileName(logPath);
    for (const Place& place : PlacesOf(job)) {
        if (!platform::SameEntry(folder.empty() ? ".\\" : folder, place.folder)) continue;
        for (const std::string& taken : place.names)
            if (platform::UpperCp1250(taken) == platform::UpperCp1250(name))
                return Refused(logPath, texts.logWouldOverwrite + place.kind + taken + ".");
    }
    if (!platform::FileExists(logPath)) return std::nullopt;
    const platform::Expected<std::optional<std::string>> line = FirstLine(logPath);
    if (!line) return Refused(logPath, texts.logUnreadable + line.Status().What() + ".");
    // A file whose first line is blank is no log either: every log starts with its header.
    if (!line->has_value() || StartsAsLog(**line)) return std::nullopt;
    return Refused(logPath, texts.logNotALog);
}

} // namespace convert
