#include "convert/Run.h"

#include "convert/AgendaLock.h"
#include "convert/ConvertTexts.h"
#include "convert/RunRefusals.h"
#include "convert/RunHistory.h"
#include "convert/TableBackup.h"
#include "convert/UnfinishedTables.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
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

// The box says why the run does not start, and so does the window's status line.
bool Refuse(Reporter& reporter, const std::string& why) {
    reporter.ShowMessage(why);
    reporter.RunRefused(why);
    return false;
}

} // namespace

bool Run(const Job& runJob, const std::set<TableId>& chosen, const std::string& logPath, Reporter& reporter) {
    const auto& texts = Texts();
    // Templates that would take one agenda's records, and another run in the
    // agenda: this one touches nothing then, not even the log.
    if (const auto refused = TemplatesRefusal(runJob)) return Refuse(reporter, *refused);
    AgendaLock lock;
    if (platform::Result entered = lock.Enter(runJob.TargetDir); !entered) return Refuse(reporter, entered.What());
    if (platform::Result fresh = StartLog(logPath, reporter); !fresh)
        return Refuse(reporter, texts.logWord + platform::ShownPath(logPath) + texts.logNotStarted + fresh.What() +
                                    ".\n" + texts.runNotStarted);

    // Date and time each from a reading of their own.
    const std::string date = platform::ShortDateText(platform::Now());
    const std::string time = platform::LongTimeText(platform::Now());
    reporter.ShowState(texts.importHeader + date + " " + time);
    reporter.ShowState(texts.headerRule);

    // One backup folder for every table of the run.
    Job job = runJob;
    if (job.BackupFolder.empty()) job.BackupFolder = NewBackupFolder(job.TargetDir);
    job.RunStart = date + " " + time;
    job.agendaEntered = true;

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
    for (const TableStep& step : RunOrder()) {
        if (!stoppedWhy.empty()) break;
        if (!tables.contains(step.id)) continue;
        // A stop asked for between two tables ends the run before the next one.
        if (stopAfterTable()) {
            ++notConverted;
            stoppedWhy = texts.stoppedByUser;
            break;
        }
        reporter.ShowState(step.underWay);
        if (LeftAsItIs(history, step.id, reporter)) {
            lastFinished.clear();
            ++notConverted;
            continue;
        }
        const TableResult result = step.convert(job, reporter);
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
    reporter.ShowState(texts.footerRule);
    const std::string end = platform::LongTimeText(platform::Now());
    if (!stoppedWhy.empty()) {
        reporter.ShowState(texts.importStopped + end + " - " + stoppedWhy);
    } else if (notConverted > 0) {
        reporter.ShowState(texts.importIncomplete + end + texts.notConverted + std::to_string(notConverted));
    } else {
        reporter.ShowState(texts.importEnded + end);
    }
    reporter.RunFinished(notConverted == 0);
    return notConverted == 0;
}

} // namespace convert
