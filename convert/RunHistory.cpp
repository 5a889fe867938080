/*
 * Ties one conversion run to the agenda's history. StartRunHistory comes first, because it may
 * rewrite the job and the chosen tables from the last run before it looks for repeated old files
 * and adds the run's line. What it returns is then passed back to LeftAsItIs for a table, which
 * answers from the map filled at the start without reading the history again. RecordConvertedTable
 * and WithdrawConvertedTable add and take out one table's line. A history line that cannot be
 * written or withdrawn is told to the reporter only; the caller gets no failure back.
 */
#include "convert/RunHistory.h"

#include <optional>
#include <vector>

#include "convert/ConvertTexts.h"
#include "convert/History.h"
#include "convert/RepeatedAppends.h"
#include "convert/Resume.h"
#include "convert/TableBackup.h"
#include "platform/Clock.h"
#include "platform/Dropped.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
#include "platform/Sha256.h"

namespace convert {
namespace {

// Both halves come from one reading of the clock, so that a call at midnight cannot join the old
// date to the new time.
std::string NowText() {
    const double now = platform::Now();
    return platform::ShortDateText(now) + " " + platform::LongTimeText(now);
}

// A history that is missing where earlier runs left backups, empty, or one that
// cannot be used: the log says so, once.
void SayWhenUnusable(const History& history, const std::string& targetDir, Reporter& reporter) {
    const auto& texts = Texts();
    const std::string path = HistoryPath(targetDir);
    switch (history.state) {
        case HistoryState::Usable: return;
        case HistoryState::Missing:
            // A new agenda has no history to miss.
            if (!platform::FolderEntries(BackupRoot(targetDir), platform::EntryKind::Folders).empty())
                reporter.ShowState(texts.historyMissing + path + texts.historyMissingEnd + texts.historyStartsAnew);
            return;
        case HistoryState::Empty:
            reporter.ShowState(texts.historyMissing + path + texts.historyEmptyEnd + texts.historyStartsAnew);
            return;
        // These three share one message because history.problem carries what tells them apart.
        case HistoryState::Damaged:
        case HistoryState::Newer:
        case HistoryState::Unreadable:
            reporter.ShowState(texts.historyUnusable + path + texts.historyUnusableBecause + history.problem +
                                   texts.historyGuardsNothing);
            return;
    }
}

// The choices and the tables of the run that remains; false when there is none.
bool TakeRemaining(const History& history, Job& job, std::set<TableId>& chosen, RunHistoryStart& start,
                   Reporter& reporter) {
    const auto& texts = Texts();
    // Without a usable history there is no telling what remains, so the run ends with a reason.
    // `complete` stays false, which marks the end as a failure to resume, unlike the case below
    // where nothing was left to do.
    if (history.state != HistoryState::Usable) {
        start.end = true;
        start.why = texts.resumeWithoutHistory;
        return false;
    }
    const std::optional<Remaining> remaining = RemainingTables(history);
    if (!remaining) {
        reporter.ShowState(texts.nothingToResume);
        start.end = start.complete = true;
        return false;
    }
    const HistoryRun& run = remaining->run;
    // The earlier run's choices replace those in the job, so that the remaining tables are
    // converted the same way as the ones already done. The caller's own job and set are changed,
    // and whatever is read from them later sees the resumed values.
    job.overwrite = run.overwrite;
    job.leaveOutDeleted = run.leaveOutDeleted;
    job.SourceDir = ResumeSource(run, job.TargetDir);
    chosen = remaining->tables;
    // The names are listed by walking RunOrder, not the set, so the log shows them in the order in
    // which they will be converted.
    std::string tables;
    for (const TableStep& step : RunOrder())
        if (chosen.contains(step.id)) tables += (tables.empty() ? "" : " ") + std::string(step.table);
    reporter.ShowState(texts.resumeOf + run.start + texts.resumeRemain + tables + " (" + ChoicesText(run) + ")");
    return true;
}

// Tables whose old file's records are in them already: as the job or the user says.
void DecideRepeats(const History& history, const Job& job, const std::set<TableId>& chosen, RunHistoryStart& start,
                   Reporter& reporter) {
    const auto& texts = Texts();
    // Added again, the history shows it: the table's lines of the same fingerprint.
    if (job.appendAgain) return;
    const std::vector<RepeatedAppend> repeats = FindRepeatedAppends(history, job, chosen);
    if (repeats.empty()) return;
    // A trial cannot ask, so it takes the answer that leaves the repeated tables alone; its log
    // lines then say what a real run would leave.
    const AddAgain answer = job.trial ? AddAgain::OthersOnly : reporter.AskAddAgain(RepeatSentences(repeats));
    // With nothing put into leftAsTheyAre, the repeated tables go through the run like the others.
    if (answer == AddAgain::Yes) return;
    if (answer == AddAgain::Cancel) {
        start.end = true;
        start.why = texts.repeatCancelled;
        return;
    }
    // The tables stay in `chosen`; only this map marks them. Code that walks `chosen` has to ask
    // LeftAsItIs before it converts a table.
    for (const RepeatedAppend& repeat : repeats)
        start.leftAsTheyAre[repeat.id] =
            " - " + RepeatSentence(repeat) + (job.trial ? texts.repeatWouldLeave : texts.repeatLeft);
}

// The tables the run is to convert, by their own names.
std::vector<std::string> TableNames(const std::set<TableId>& chosen, const std::map<TableId, std::string>& leftOut) {
    // With A, B and C chosen and B left out, the run's line names A and C. A later resume
    // therefore does not count B as work this run set out to do.
    std::vector<std::string> names;
    for (const TableStep& step : RunOrder())
        if (chosen.contains(step.id) && !leftOut.contains(step.id)) names.push_back(step.table);
    return names;
}

// "NAME.DBF:<SHA-256> NAME.idx:<SHA-256>", for the files the table has.
std::string TableFingerprint(const std::string& targetDir, const std::string& table) {
    std::string print;
    for (const char* extension : {".DBF", ".DBT", ".idx"}) {
        const std::string file = table + extension;
        // A table need not have all three files: one without a .DBT gives two entries, .DBF and
        // .idx, parted by one space.
        if (!platform::FileExists(targetDir + file)) continue;
        // A file whose fingerprint cannot be made still gets its entry, with the hex of an empty
        // value after the colon, so this never fails a table that is already converted.
        print += (print.empty() ? "" : " ") + file + ":" +
                 platform::FingerprintOfFile(targetDir + file).ValueOr({}).hex;
    }
    return print;
}

} // namespace

RunHistoryStart StartRunHistory(Job& job, std::set<TableId>& chosen, Reporter& reporter) {
    const auto& texts = Texts();
    RunHistoryStart start;
    // An agenda folder that is not there takes no table, and no history either.
    if (!platform::FolderExists(job.TargetDir)) return start;
    // A new history that a dead run left half written.
    if (!job.trial && platform::FileExists(HistoryPath(job.TargetDir) + ".part"))
        platform::Drop(platform::DeleteFile(HistoryPath(job.TargetDir) + ".part"), platform::Dropped::Tidying);
    // Read once, here; the steps below work on this copy, so the line added at the end is not
    // among the appends they compare with.
    const History history = ReadHistory(job.TargetDir);
    SayWhenUnusable(history, job.TargetDir, reporter);
    // Resuming goes before the question about repeats, since it settles which tables and which
    // source folder that question is about. On false, start.end is already set.
    if (job.resume && !TakeRemaining(history, job, chosen, start, reporter)) return start;
    DecideRepeats(history, job, chosen, start, reporter);
    // A trial leaves here with leftAsTheyAre filled, so it reports the same tables as a real run
    // but adds no line.
    if (start.end || job.trial) return start;

    HistoryEntry entry;
    entry.isRun = true;
    entry.run = {.start = job.RunStart,
                 .backup = BackupName(job.TargetDir, job.BackupFolder),
                 .overwrite = job.overwrite,
                 .leaveOutDeleted = job.leaveOutDeleted,
                 .agenda = job.TargetDir,
                 .source = job.SourceDir,
                 .tables = TableNames(chosen, start.leftAsTheyAre)};
    // A run that has nothing to convert leaves the last one as it was, to resume.
    if (entry.run.tables.empty()) return start;
    // The run goes on without its line; the failure is only logged.
    if (platform::Result added = AddToHistory(job.TargetDir, entry); !added)
        reporter.ShowState(texts.historyNotWritten + texts.historyRunStart + ": " + added.Reason());
    return start;
}

// Logs the line that DecideRepeats prepared on each call that finds the table, so asking twice for
// one table would log it twice.
bool LeftAsItIs(const RunHistoryStart& start, TableId table, Reporter& reporter) {
    const auto left = start.leftAsTheyAre.find(table);
    if (left == start.leftAsTheyAre.end()) return false;
    reporter.ShowState(left->second);
    return true;
}

void RecordConvertedTable(const Job& job, const std::string& backupFolder, const std::string& runStart,
                          const std::string& table, const OldFileSeen& old, const TableAccount& account,
                          const std::string& tableFingerprints, Reporter& reporter) {
    const auto& texts = Texts();
    HistoryEntry entry;
    // An old file whose size is not known is recorded with size 0. The table's fingerprint is left
    // empty when the job wants none, taken from the caller when the check has made it, and
    // otherwise computed here by reading the table's files again.
    entry.table = {.runStart = runStart,
                   .backup = BackupName(job.TargetDir, backupFolder),
                   .finished = NowText(),
                   .table = table,
                   .overwrite = job.overwrite,
                   .leaveOutDeleted = job.leaveOutDeleted,
                   .oldFile = old.name,
                   .oldSize = old.size.value_or(0),
                   .oldChanged = old.changed,
                   .oldFingerprint = old.fingerprint,
                   .account = account,
                   .tableFingerprint = !job.fingerprints             ? ""
                                       : tableFingerprints.empty() ? TableFingerprint(job.TargetDir, table)
                                                                   : tableFingerprints};
    if (platform::Result added = AddToHistory(job.TargetDir, entry); !added)
        reporter.ShowState(texts.historyNotWritten + texts.historyTableOf + table + ": " + added.Reason());
}

void WithdrawConvertedTable(const std::string& targetDir, const std::string& backupFolder,
                            const std::string& runStart, const std::string& table, Reporter& reporter) {
    // The backup folder, the run's start and the table together pick the line, so they must be the
    // values the line was recorded with.
    if (platform::Result withdrawn = WithdrawFromHistory(targetDir, backupFolder, runStart, table); !withdrawn)
        reporter.ShowState(Texts().historyNotWithdrawn + table + ": " + withdrawn.Reason());
}

} // namespace convert
