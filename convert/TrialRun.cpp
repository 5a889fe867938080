#include "convert/TrialRun.h"

#include <vector>

#include "convert/ConvertTexts.h"
#include "convert/FieldSlots.h"
#include "convert/ProgressPace.h"
#include "convert/RecordSteps.h"
#include "convert/RunHistory.h"
#include "dbf/dbTable.h"
#include "legacy/Table.h"
#include "platform/File.h"

namespace convert {
namespace {

// What the table would become before its records: made from its template, emptied,
// or kept with the records it holds.
std::string TableLine(const Job& job, bool fromTemplate, const dbTable& target) {
    const auto& texts = Texts();
    if (fromTemplate) return texts.wouldCopyTemplate;
    if (job.overwrite) return texts.wouldEmpty;
    return texts.wouldAppend + Decimal(target.Header.RecordCount()) + texts.wouldAppendTo;
}

TableResult NotConverted() { return {Outcome::NotConverted, ""}; }

} // namespace

TableResult Rehearse(const Job& job, Reporter& reporter, const Conversion& c) {
    const auto& texts = Texts();
    legacy::Table source;
    if (!OpenOldFile(job, reporter, c, source)) return NotConverted();

    // A table that a run would make from its template is seen in the template.
    const std::string tableFile = c.table + ".DBF";
    const std::string targetPath = job.TargetDir + tableFile;
    const std::string templatePath = job.TemplateDir + tableFile;
    const bool fromTemplate = !platform::FileExists(targetPath) && platform::FileExists(templatePath);
    dbTable target;
    target.ReadOnlyBinding = true;
    // A run refuses a target path it cannot take before it makes the table.
    platform::Result opened = dbTable::PathFits(targetPath);
    if (opened) opened = target.Init(fromTemplate ? templatePath : targetPath, false);
    if (opened) opened = target.Open();
    if (!opened) {
        ReportCannotOpen(reporter, c, opened);
        return NotConverted();
    }
    // Without its memo file a run could only read the table (and its template copy
    // would fail), so it would end there.
    const std::string memoFile = target.MemoFileName();
    if ((target.Header.HasMemo() || (fromTemplate && c.withMemo)) && !platform::FileExists(memoFile)) {
        reporter.ShowState(-1, texts.memoMissingLine + tableFile + texts.memoMissing + c.table + ".DBT");
        return NotConverted();
    }
    // One that cannot be opened even for reading fails the run's opening too.
    if (target.Header.HasMemo() && !target.MemoFile.IsOpen()) {
        reporter.ShowState(-1, texts.memoMissingLine + tableFile + texts.memoUnopened + target.OpenedWithoutBecause.Reason());
        return NotConverted();
    }
    if (const std::string missing = MissingFields(target, c); !missing.empty()) {
        reporter.ShowState(-1, texts.missingFieldsLine + tableFile + texts.lacksFields + missing);
        return NotConverted();
    }
    if (const platform::Result& failure = target.IndexReadFailure(); !failure) {
        reporter.ShowState(-1, UnreadableIndexLine(c, failure));
        return NotConverted();
    }
    reporter.ShowState(-1, TableLine(job, fromTemplate, target));

    FieldSlots fields(target, c);
    TableAccount account{.oldRecords = source.RecCount()};
    const auto ended = WalkRecords(source, c, job, reporter, account,
                                   [&](std::int32_t recNo, OldRecord record) -> std::optional<TableResult> {
                                       // Made in the table's buffer only, as a run makes it before Post.
                                       target.BlankRecord();
                                       fields.Fill(record, recNo);
                                       ++account.written;
                                       return std::nullopt;
                                   });
    if (ended) return *ended;

    reporter.ShowState(-1, texts.wouldWrite + Decimal(account.written) + texts.records);
    reporter.ShowState(-1, AccountLine(account));
    if (target.MendedNumbers > 0)
        reporter.ShowState(-1, texts.wouldMend + Decimal(target.MendedNumbers) + texts.wouldMendAs);
    if (target.IndexWithoutKey()) reporter.ShowState(-1, KeylessIndexLine(c, c.reindex, true));
    return {Outcome::Converted, ""};
}

bool TrialRun(const Job& runJob, const std::set<TableId>& chosen, Reporter& reporter) {
    const auto& texts = Texts();
    Job job = runJob;
    job.trial = true;
    reporter.ShowState(-1, texts.trialHeader);
    reporter.ShowState(-1, texts.headerRule);
    int notConverted = 0;
    std::set<TableId> tables = chosen;
    const RunHistoryStart history = StartRunHistory(job, tables, reporter);
    if (history.end && !history.complete) {
        reporter.ShowState(-1, " - " + history.why);
        ++notConverted;
    }
    for (const TableStep& step : RunOrder()) {
        if (history.end || !tables.contains(step.id)) continue;
        if (reporter.StopRequested()) {
            ++notConverted;
            break;
        }
        reporter.ShowState(-1, step.underWay);
        if (LeftAsItIs(history, step.id, reporter)) {
            ++notConverted;
            continue;
        }
        const TableResult result = step.convert(job, reporter);
        if (result.outcome == Outcome::Converted) continue;
        ++notConverted;
        if (result.outcome == Outcome::Stopped) break;
    }
    reporter.ShowState(-1, texts.footerRule);
    if (notConverted == 0)
        reporter.ShowState(-1, texts.trialEnded);
    else
        reporter.ShowState(-1, texts.trialIncomplete + texts.notConverted + Decimal(notConverted));
    reporter.RunFinished(notConverted == 0);
    return notConverted == 0;
}

} // namespace convert
