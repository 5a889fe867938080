#include "convert/TrialRun.h"

#include <vector>

#include "convert/AgendaLock.h"
#include "convert/ConvertTexts.h"
#include "convert/FieldSlots.h"
#include "convert/ProgressPace.h"
#include "convert/RecordSteps.h"
#include "convert/RunRefusals.h"
#include "convert/TableBackup.h"
#include "convert/UnfinishedTables.h"
#include "dbf/Texts.h"
#include "convert/RunHistory.h"
#include "dbf/dbTable.h"
#include "legacy/Table.h"
#include "platform/File.h"
#include "platform/FileHold.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"

namespace convert {
namespace {

// What the table would become before its records: made from its template, emptied,
// or kept with the records it holds.
std::string TableLine(const Job& job, bool fromTemplate, const dbTable& target) {
    const auto& texts = Texts();
    if (fromTemplate) return texts.wouldCopyTemplate;
    if (job.overwrite) return texts.wouldEmpty;
    return texts.wouldAppend + Decimal(target.Header().RecordCount()) + texts.wouldAppendTo;
}

TableResult NotConverted() { return {Outcome::NotConverted, ""}; }

// A run's box on one line of the report.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// What would keep the real run from its first table, each on a line of the
// report: a target that is the templates' folder, another run in the agenda, an
// agenda it could not write in, a table that a dead run left and that could not
// be put back (one that could is said too: the run puts it back first). True
// when nothing would.
bool RunWouldStart(const Job& job, Reporter& reporter) {
    const auto& texts = Texts();
    bool starts = true;
    const auto stops = [&](const std::string& line) {
        reporter.ShowState(line);
        starts = false;
    };
    if (const auto refused = TemplatesRefusal(job)) stops(texts.trialNotStarting + OneLine(*refused));
    // Into a folder it does not find, a run writes nothing: its tables say why.
    if (!platform::FolderExists(job.TargetDir)) return starts;
    if (platform::FileLock::HeldAt(AgendaLockPath(job.TargetDir)))
        stops(texts.trialAgendaBusy + job.TargetDir + texts.trialAgendaBusyEnd);
    // The run makes its backup folder and its lock in ZALOHA\, and ZALOHA\ itself when
    // it is missing; a file in its place keeps it from that (asked of the system, which
    // changes nothing then).
    const std::string root = BackupRoot(job.TargetDir);
    const std::string folder = platform::FolderExists(root) ? root : job.TargetDir;
    if (platform::FileExists(root.substr(0, root.size() - 1)))
        stops(texts.trialNotStarting + BackupRootRefusal(job.TargetDir, platform::CreateFolder(root)));
    else if (platform::Result writable = platform::FolderWritable(folder); !writable)
        stops(texts.trialFolderLine + folder.substr(0, folder.size() - 1) + texts.trialNotWritable + writable.What() +
              texts.trialNotStartingEnd);
    for (const UnfinishedTable& table : LookAtUnfinished(job.TargetDir)) {
        // Not put back: the table itself says so when its turn comes.
        if (table.changed) continue;
        if (table.stuck.empty())
            reporter.ShowState(texts.trialPutBack + table.table + texts.trialPutBackFrom + table.backupName + "\\)");
        else
            stops(texts.trialCannotPutBack + table.table + texts.trialCannotPutBackWhy + table.stuck +
                  texts.trialNotStartingEnd);
    }
    return starts;
}

// The table's files as the run would meet them: another program may not have one
// open (held for a moment, as a run holds them), and each must open for writing
// (nothing is written). False, with the line that says why, when the run would
// not convert the table.
bool TableFilesFree(const Job& job, Reporter& reporter, const Conversion& c) {
    platform::FileHold hold;
    platform::Result held = hold.Claim(TableFilePaths(job, c));
    if (held) return true;
    const auto& texts = Texts();
    reporter.ShowState(hold.HeldElsewhere() ? HeldElsewhereLine(held.File())
                                            : texts.memoMissingLine + c.table + ".DBF" + texts.memoUnopened +
                                                  held.Reason());
    return false;
}

bool TableFilesWritable(const Job& job, Reporter& reporter, const Conversion& c) {
    const auto& texts = Texts();
    for (const std::string& path : TableFilePaths(job, c)) {
        if (!platform::FileExists(path)) continue;
        platform::File file;
        platform::Result opened = file.Open(path, platform::Access::ReadWrite, platform::Share::DenyNone);
        if (!opened) {
            reporter.ShowState(texts.memoMissingLine + c.table + ".DBF" + texts.memoUnopened +
                                   opened.During(dbf::Texts().stepOpenForWriting).Reason());
            return false;
        }
    }
    return true;
}

} // namespace

TableResult Rehearse(const Job& job, Reporter& reporter, const Conversion& c) {
    const auto& texts = Texts();
    // A dead run's journal that the put-back would leave standing keeps the run
    // off the table, in the run's words.
    if (const std::string journal = ChangedJournalOf(job.TargetDir, c.table); !journal.empty()) {
        reporter.ShowState(texts.journalStandsLine + c.table + texts.journalStands + journal);
        return NotConverted();
    }
    legacy::Table source;
    const std::optional<std::int32_t> oldRecords = OpenOldFile(job, reporter, c, source);
    if (!oldRecords) return NotConverted();

    // A table that a run would make from its template is seen in the template.
    const std::string tableFile = c.table + ".DBF";
    const std::string targetPath = job.TargetDir + tableFile;
    const std::string templatePath = job.TemplateDir + tableFile;
    const bool fromTemplate = !platform::FileExists(targetPath) && platform::FileExists(templatePath);
    dbTable target;
    target.SetReadOnlyBinding(true);
    // A run refuses a target path it cannot take before it makes the table, and
    // then files of it that it could not have for itself or write.
    platform::Result opened = dbTable::PathFits(targetPath);
    if (opened && !fromTemplate && !TableFilesFree(job, reporter, c)) return NotConverted();
    if (opened) opened = target.Init(fromTemplate ? templatePath : targetPath, false);
    if (opened) opened = target.Open();
    if (!opened) {
        ReportCannotOpen(reporter, c, opened);
        return NotConverted();
    }
    // Without its memo file a run could only read the table (and its template copy
    // would fail), so it would end there.
    const std::string memoFile = target.MemoFileName();
    if ((target.Header().HasMemo() || (fromTemplate && c.withMemo)) && !platform::FileExists(memoFile)) {
        reporter.ShowState(texts.memoMissingLine + tableFile + texts.memoMissing + c.table + ".DBT");
        return NotConverted();
    }
    // One that cannot be opened even for reading fails the run's opening too.
    if (target.Header().HasMemo() && !target.MemoFile().IsOpen()) {
        reporter.ShowState(texts.memoMissingLine + tableFile + texts.memoUnopened + target.OpenedWithoutBecause().Reason());
        return NotConverted();
    }
    if (!fromTemplate && !TableFilesWritable(job, reporter, c)) return NotConverted();
    if (!HasEveryField(target, c, targetPath, reporter, Refusal::Logged)) return NotConverted();
    if (!HasReadableIndex(target, c, reporter, Refusal::Logged)) return NotConverted();
    // Nor would it save a table that the put-back could not bring back.
    if (platform::Result saves = TableBackup(job.TargetDir, c.table, {}, {}).LookBeforeSaving(); !saves) {
        reporter.ShowState(texts.backupFailedLine + c.table + texts.backupFailed + saves.Reason());
        return NotConverted();
    }
    reporter.ShowState(TableLine(job, fromTemplate, target));

    FieldSlots fields(target, c);
    TableAccount account{.oldRecords = *oldRecords};
    const auto ended = WalkRecords(source, c, job, reporter, account,
                                   [&](std::int32_t recNo, OldRecord record) -> std::optional<TableResult> {
                                       // Made in the table's buffer only, as a run makes it before Post.
                                       target.BlankRecord();
                                       fields.Fill(record, recNo);
                                       ++account.written;
                                       return std::nullopt;
                                   });
    if (ended) return *ended;

    reporter.ShowState(texts.wouldWrite + Decimal(account.written) + texts.records);
    reporter.ShowState(AccountLine(account));
    if (target.MendedNumbers() > 0) reporter.ShowState(MendedLine(target.MendedNumbers(), true));
    if (target.IndexWithoutKey()) reporter.ShowState(KeylessIndexLine(c, c.reindex, true));
    return {Outcome::Converted, ""};
}

bool TrialRun(const Job& runJob, const std::set<TableId>& chosen, Reporter& reporter) {
    const auto& texts = Texts();
    Job job = runJob;
    job.trial = true;
    reporter.ShowState(texts.trialHeader);
    reporter.ShowState(texts.headerRule);
    // The tables are still gone through when the run would not start: each one's
    // own refusals are worth knowing too, but none of them counts as converted.
    const bool starts = RunWouldStart(job, reporter);
    int notConverted = 0;
    std::set<TableId> tables = chosen;
    const RunHistoryStart history = StartRunHistory(job, tables, reporter);
    if (history.end && !history.complete) {
        reporter.ShowState(" - " + history.why);
        ++notConverted;
    }
    for (const TableStep& step : RunOrder()) {
        if (history.end || !tables.contains(step.id)) continue;
        if (reporter.StopRequested()) {
            ++notConverted;
            break;
        }
        reporter.ShowState(step.underWay);
        if (LeftAsItIs(history, step.id, reporter)) {
            ++notConverted;
            continue;
        }
        const TableResult result = Rehearse(job, reporter, step.conversion(job));
        if (result.outcome == Outcome::Converted) continue;
        ++notConverted;
        if (result.outcome == Outcome::Stopped) break;
    }
    // Resuming, the tables are those the interrupted run left, not the ones asked for.
    if (!starts) notConverted = static_cast<int>(tables.size());
    reporter.ShowState(texts.footerRule);
    // A run that would not start converts nothing, even when no table was asked for.
    const bool complete = starts && notConverted == 0;
    if (complete)
        reporter.ShowState(texts.trialEnded);
    else if (notConverted == 0)
        reporter.ShowState(texts.trialIncomplete);
    else
        reporter.ShowState(texts.trialIncomplete + texts.notConverted + Decimal(notConverted));
    reporter.RunFinished(complete);
    return complete;
}

} // namespace convert
