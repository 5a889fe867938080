#include "convert/Run.h"

#include <algorithm>

#include "convert/AgendaLock.h"
#include "convert/ConvertTexts.h"
#include "convert/RunLog.h"
#include "convert/RunRefusals.h"
#include "convert/RunHistory.h"
#include "convert/TableBackup.h"
#include "convert/TransferProtocol.h"
#include "convert/UnfinishedTables.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
#include "platform/Machine.h"
#include "platform/Path.h"
#include "support/Files.h"

namespace convert {
namespace {

// The log holds this run alone, from its first line: the old one goes (a beep when
// there was none to delete, or it would not go), and the new one is made empty
// now, so that a log that cannot be written is found before any table changes.
// A failure when the old log stays or the new one cannot be made: the run's lines
// would go after the old ones, or nowhere.
platform::Result StartLog(const std::string& logPath, Reporter& reporter) {
    platform::Result erased = support::EraseFile(logPath);
    if (erased) return support::CreateEmptyFile(logPath);
    reporter.Beep();
    if (platform::FileExists(logPath) || platform::FolderExists(logPath)) return erased;
    return support::CreateEmptyFile(logPath);
}

// Every line of the run goes where the reporter sends it, and into the run's
// transfer protocol.
class ProtocolReporter : public PassingReporter {
public:
    ProtocolReporter(Reporter& reporter, RunProtocol& protocol) : PassingReporter(reporter), protocol_(protocol) {}
    void ShowState(const std::string& line) override {
        protocol_.Line(line);
        next_.ShowState(line);
    }

private:
    RunProtocol& protocol_;
};

// The protocol in the run's backup folder, and its copy where the job asks for
// one; the log's lines name them. One that cannot be written is said in the log
// and in a box: the tables stay as the run left them.
void WriteProtocol(const Job& job, const RunProtocol& protocol, Reporter& reporter) {
    const auto& texts = Texts();
    const std::string page = ProtocolPage(protocol);
    std::vector<std::pair<std::string, const std::string*>> places{{ProtocolPath(job.BackupFolder), &texts.protocolLine}};
    if (!job.protocolCopy.empty()) places.emplace_back(job.protocolCopy, &texts.protocolCopyLine);
    for (const auto& [path, line] : places) {
        // The run's backup folder is made when missing (a run that saved no table
        // made none); the copy's folder is the user's.
        platform::Result written = path == places.front().first ? platform::CreateFolder(job.BackupFolder)
                                                                 : platform::Result{};
        if (written) written = support::ReplaceFileWhole(path, page);
        if (written) {
            reporter.ShowState(*line + platform::ShownPath(path));
            continue;
        }
        const std::string failure = texts.protocolWord + platform::ShownPath(path) + texts.protocolNotWritten + written.Reason();
        reporter.ShowState(failure);
        reporter.ShowMessage(failure);
    }
}

// The reason of a table put back without the table's name before it, as the run's last line has it.
std::string WithoutTable(const std::string& why, const std::string& table) {
    const std::string named = table + ": ";
    return why.rfind(named, 0) == 0 ? why.substr(named.size()) : why;
}

// The box says why the run does not start, and so does the window's status line.
bool Refuse(Reporter& reporter, const std::string& why) {
    reporter.ShowMessage(why);
    reporter.RunRefused(why);
    return false;
}

} // namespace

bool Run(const Job& runJob, const std::set<TableId>& chosen, const std::string& logPath, Reporter& caller) {
    const auto& texts = Texts();
    // Templates that would take one agenda's records, and another run in the
    // agenda: this one touches nothing then, not even the log.
    if (const auto refused = TemplatesRefusal(runJob)) return Refuse(caller, *refused);
    AgendaLock lock;
    if (platform::Result entered = lock.Enter(runJob.TargetDir); !entered) return Refuse(caller, entered.What());
    if (platform::Result fresh = StartLog(logPath, caller); !fresh)
        return Refuse(caller, texts.logWord + platform::ShownPath(logPath) + texts.logNotStarted + fresh.What() +
                                    ".\n" + texts.runNotStarted);
    // From here on every line goes into the log the run started.
    LoggedReporter logged(caller, logPath);

    // Date and time each from a reading of their own.
    const std::string date = platform::ShortDateText(platform::Now());
    const std::string time = platform::LongTimeText(platform::Now());
    logged.ShowState(texts.importHeader + date + " " + time);
    logged.ShowState(texts.headerRule);

    // One backup folder for every table of the run.
    Job job = runJob;
    if (job.BackupFolder.empty()) job.BackupFolder = NewBackupFolder(job.TargetDir);
    job.RunStart = date + " " + time;
    RunProtocol protocol;
    protocol.agenda = job.agendaName;
    protocol.start = job.RunStart;
    protocol.backupFolder = job.BackupFolder;
    protocol.logPath = logPath;
    protocol.computer = platform::ComputerName();
    protocol.user = platform::UserName();
    job.protocol = &protocol;
    // From here on every line goes into the protocol too.
    ProtocolReporter intoProtocol(logged, protocol);
    Reporter& reporter = intoProtocol;

    int notConverted = 0;
    std::string stoppedWhy;
    // The table finished last: a stop that comes after its commit is too late for it.
    std::string lastFinished;
    auto stopAfterTable = [&] {
        if (!reporter.StopRequested()) return false;
        if (!lastFinished.empty())
            reporter.ShowState(texts.finishedBeforeStop + lastFinished + texts.finishedBeforeStopEnd);
        return true;
    };
    // What a dead run left under way goes back first; a table that cannot ends the run
    // (rules J10, J12).
    if (platform::Result putBack = PutBackUnfinished(job.TargetDir, reporter); !putBack) {
        ++notConverted;
        stoppedWhy = putBack.What();
    }
    // Then the history: what remains to resume, records that are in their tables already.
    std::set<TableId> tables = chosen;
    RunHistoryStart history;
    if (stoppedWhy.empty()) history = StartRunHistory(job, tables, reporter);
    if (history.end) {
        tables.clear();
        if (!history.complete) {
            ++notConverted;
            stoppedWhy = history.why;
        }
    }
    // As the run converts: a resumed run takes its choices from the run it resumes.
    protocol.targetDir = job.TargetDir;
    protocol.sourceDir = job.SourceDir;
    protocol.templateDir = job.TemplateDir;
    protocol.overwrite = job.overwrite;
    protocol.leaveOutDeleted = job.leaveOutDeleted;
    for (const TableStep& step : RunOrder()) {
        if (!stoppedWhy.empty()) break;
        if (!tables.contains(step.id)) continue;
        // A stop asked for between two tables ends the run before the next one.
        if (stopAfterTable()) {
            ++notConverted;
            stoppedWhy = texts.stoppedByUser;
            break;
        }
        TableProtocol& noted = protocol.Begin(step.id);
        reporter.ShowState(step.underWay);
        if (LeftAsItIs(history, step.id, reporter)) {
            lastFinished.clear();
            ++notConverted;
            continue;
        }
        const TableResult result = Convert(job, reporter, step.conversion(job));
        noted.outcome = result.outcome;
        noted.why = WithoutTable(result.why, step.table);
        if (result.outcome == Outcome::Converted) {
            reporter.TableFinished(step.id);
            lastFinished = step.table;
            continue;
        }
        lastFinished.clear();
        ++notConverted;
        // A table put back ends the run; the tables before it stay converted.
        if (result.outcome == Outcome::Failed || result.outcome == Outcome::Stopped) {
            stoppedWhy = result.why;
            break;
        }
    }
    // A stop answered while the last table was committed: it is converted, and
    // the log says that the stop came after it.
    if (stoppedWhy.empty() && !lastFinished.empty()) stopAfterTable();
    // The chosen tables whose turn did not come.
    for (const TableStep& step : RunOrder())
        if (tables.contains(step.id) && !protocol.Find(step.table)) protocol.Begin(step.id, false);
    const double ended = platform::Now();
    const std::string end = platform::LongTimeText(ended);
    std::string last;
    if (!stoppedWhy.empty()) {
        last = texts.importStopped + end + " - " + stoppedWhy;
    } else if (notConverted > 0) {
        last = texts.importIncomplete + end + texts.notConverted + std::to_string(notConverted);
    } else {
        last = texts.importEnded + end;
    }
    // A run that reached no table (none chosen, cancelled at the history's question,
    // nothing to resume, a table of a dead run that could not go back) leaves the
    // agenda as it found it, and nothing to keep a record of; nor is anything
    // written into an agenda folder that is not there.
    const bool reached =
        std::any_of(protocol.tables.begin(), protocol.tables.end(), [](const TableProtocol& t) { return t.reached; });
    if (reached && platform::FolderExists(BackupRoot(job.TargetDir))) {
        protocol.end = platform::ShortDateText(ended) + " " + end;
        protocol.result = last;
        WriteProtocol(job, protocol, reporter);
    }
    logged.ShowState(texts.footerRule);
    logged.ShowState(last);
    logged.RunFinished(notConverted == 0);
    return notConverted == 0;
}

} // namespace convert
