// konverze-cli: the conversion from the command line, on the same core as the
// window. Log lines go to standard output, messages to standard error.
#include <cstdio>
#include <exception>

#include "cli/CliJob.h"
#include "cli/CliOptions.h"
#include "cli/CliReporter.h"
#include "cli/CliTexts.h"
#include "convert/Agendas.h"
#include "convert/ConvertTexts.h"
#include "convert/Run.h"
#include "convert/RunRefusals.h"
#include "convert/TrialRun.h"
#include "platform/Console.h"
#include "platform/Path.h"
#include "platform/Ui.h"
#include "support/FileNames.h"
#include "support/Text.h"

namespace {

// The exit codes promised at the end of the usage text; scripts may rely on them, so change both
// together.
constexpr int Converted = 0;
constexpr int NotConverted = 1;
constexpr int WrongUsage = 2;

// A message box of the window is one line on standard error here.
void Say(const std::string& cp1250) {
    std::string line = platform::ConsoleText(cp1250);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    std::fprintf(stderr, "%s%s\n", cli::texts::Program, line.c_str());
    std::fflush(stderr);
}

void InstallConsoleHooks() {
    auto& ui = platform::Ui();
    ui.messageBox = [](const std::string& text) { Say(text); };
    ui.warningBox = [](const std::string& text, const std::string&) { Say(text); };
    ui.errorBox = [](const std::string& text) { Say(text); };
    ui.inputQuery = [](const std::string&, const std::string&, std::string&) { return false; };
    ui.beep = [] {};
}

// For errors found before any conversion starts; hands back the exit code, so main can return the
// call directly.
int WrongUse(const std::string& cp1250) {
    std::fprintf(stderr, "%s%s%s\n", cli::texts::Program, platform::ConsoleText(cp1250).c_str(), cli::texts::SeeHelp);
    return WrongUsage;
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareConsole();

    std::vector<bool> held;
    const std::vector<std::string> args = platform::ConsoleArguments(argc, argv, &held);
    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(args, held);
    if (!parsed.error.empty()) return WrongUse(parsed.error);
    if (parsed.options.help) {
        std::fputs(cli::texts::Usage, stdout);
        return Converted;
    }
    if (parsed.options.version) {
        std::printf("konverze-cli %s\n", KONVERZE_VERSION);
        return Converted;
    }

    const std::string appDir = support::AddBackslash(support::FileFolder(platform::ProgramFilePath()));
    // What the options do not name is taken from the program's folder.
    const cli::CliOptions& options = parsed.options;
    if (options.agenda || !options.templates || (!options.log && !options.trial))
        if (const auto problem = convert::ProgramFolderProblem(appDir)) {
            Say(*problem);
            return NotConverted;
        }
    const cli::ResolvedJob resolved = cli::ResolveJob(parsed.options, appDir);
    if (!resolved.error.empty()) return WrongUse(resolved.error);

    const bool trial = parsed.options.trial;
    // A log named here must not take the place of a file that is no log of this
    // program: the run would start it afresh over that file. A trial of such a run
    // is refused so too, since that run would not start.
    if (options.log)
        if (const auto refused = convert::LogRefusal(resolved.run.job, resolved.run.logPath)) {
            Say(*refused);
            return WrongUsage;
        }
    // Nor a copy of the transfer protocol (a trial writes none, but the run it
    // tries would not start).
    if (options.protocol)
        if (const auto refused =
                convert::ProtocolCopyRefusal(resolved.run.job, resolved.run.job.protocolCopy, resolved.run.logPath)) {
            Say(*refused);
            return WrongUsage;
        }

    InstallConsoleHooks();
    cli::CatchStopSignals();
    cli::CliReporter reporter(stdout, stderr, platform::IsTerminal(stderr));
    try {
        const bool all = trial ? convert::TrialRun(resolved.run.job, resolved.run.tables, reporter)
                               : convert::Run(resolved.run.job, resolved.run.tables, resolved.run.logPath, reporter);
        return all && reporter.MessagesShown() == 0 ? Converted : NotConverted;
    } catch (const std::exception& error) {
        Say(error.what());
    } catch (...) {
        Say(convert::Texts().unknownError);
    }
    return NotConverted;
}
