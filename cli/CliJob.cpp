/*
 * Turns parsed options into the job, log path and tables that a run takes, without starting the
 * run. An agenda number is looked up in the agenda list for its folder and title; otherwise the
 * target option gives the folder. The other folders fall back on the target or the program's
 * folder, and then all three must exist. The first problem goes out as text in the result's error,
 * with the job possibly half filled.
 */
#include "cli/CliJob.h"

#include <vector>

#include "cli/CliTexts.h"
#include "convert/Agendas.h"
#include "platform/Console.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "support/Text.h"
#include "support/Trim.h"

namespace cli {
namespace {

struct AgendaLine {
    std::string folder;
    std::string title;
};

std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }

std::string Folder(const std::string& argument) {
    return support::AddBackslash(platform::WindowsPathFromArgument(argument));
}

// The target folder and the title of the agenda whose line starts with the
// number; as in the window, a line without a folder leaves the program's DATA
// folder. A failure says in its words what is wrong with the agenda list.
platform::Expected<AgendaLine> AgendaTarget(const std::string& number, const std::string& appDir) {
    const std::string listPath = convert::AgendaListPath(appDir);
    if (!platform::FileExists(listPath)) return platform::Result::Failure(listPath, Cp(texts::NoAgendaList) + listPath);
    const platform::Expected<std::vector<std::string>> lines = platform::ReadTextLines(listPath);
    if (!lines) return platform::Result::Failure(listPath, Cp(texts::UnreadableAgendaList) + listPath);
    std::string numbers;
    for (const std::string& line : *lines) {
        const std::string first = support::Trim(support::GetTabItem(line, 1));
        if (first.empty()) continue;
        // Compared as text, so 03 does not find 3; among lines with the same number the first
        // wins.
        if (first == support::Trim(number))
            return AgendaLine{convert::AgendaFolder(appDir, line).value_or(appDir + "DATA\\"), convert::AgendaTitle(line)};
        // Numbers passed over are gathered for the failure message, as in 1, 2, 5.
        numbers += (numbers.empty() ? "" : ", ") + first;
    }
    return platform::Result::Failure(
        listPath, Cp(texts::AgendaNotListed) + number + Cp(texts::NotInList) + listPath + Cp(texts::Listed) + numbers);
}

} // namespace

ResolvedJob ResolveJob(const CliOptions& options, const std::string& appDir) {
    ResolvedJob resolved;
    convert::Job& job = resolved.run.job;
    if (options.agenda) {
        const platform::Expected<AgendaLine> target = AgendaTarget(*options.agenda, appDir);
        if (!target) {
            resolved.error = target.Status().What();
            return resolved;
        }
        job.TargetDir = target->folder;
        job.agendaName = target->title;
    } else {
        job.TargetDir = Folder(options.target.value_or(""));
    }
    // Needs TargetDir already set by one of the branches above.
    job.SourceDir = options.source ? Folder(*options.source) : job.TargetDir;
    job.TemplateDir = options.templates ? Folder(*options.templates) : appDir + "DEFAULT\\";
    job.overwrite = options.overwrite;
    job.leaveOutDeleted = !options.keepDeleted;
    job.appendAgain = options.again;
    job.resume = options.resume;
    job.payMethods = convert::DefaultPayMethods();
    resolved.run.logPath = options.log ? platform::WindowsPathFromArgument(*options.log) : appDir + "import.log";
    if (options.protocol) job.protocolCopy = platform::WindowsPathFromArgument(*options.protocol);
    resolved.run.tables = options.tables;

    // Pointers rather than copies, so the loop can tell the target by its address. The target
    // stands first: when the source merely defaulted to it, a missing folder is reported as
    // --target. With an agenda the target came from the list, so no option is named for it.
    const std::pair<const std::string*, const char*> folders[] = {
        {&job.TargetDir, " (--target)"}, {&job.SourceDir, " (--source)"}, {&job.TemplateDir, " (--templates)"}};
    for (const auto& [folder, option] : folders) {
        if (platform::FolderExists(*folder)) continue;
        resolved.error = Cp(texts::NoFolder) + *folder + (options.agenda && folder == &job.TargetDir ? "" : option);
        return resolved;
    }
    return resolved;
}

} // namespace cli
