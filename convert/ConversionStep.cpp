#include "convert/ConversionStep.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>
#include <exception>
#include <functional>
#include <vector>

#include "convert/AgendaLock.h"
#include "convert/ControlTotals.h"
#include "convert/ConvertTexts.h"
#include "convert/FieldSlots.h"
#include "convert/ImageMaker.h"
#include "convert/ProgressPace.h"
#include "convert/ReadBack.h"
#include "convert/RecordSteps.h"
#include "convert/RunRefusals.h"
#include "convert/RunHistory.h"
#include "convert/TableBackup.h"
#include "convert/TransferProtocol.h"
#include "convert/UnfinishedTables.h"
#include "convert/WrittenPrint.h"
#include "dbf/dbTable.h"
#include "legacy/Table.h"
#include "platform/File.h"
#include "platform/FileHold.h"
#include "platform/FileState.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
#include "platform/Machine.h"
#include "platform/Dropped.h"
#include "platform/Path.h"
#include "support/FileNames.h"
#include "support/Files.h"
#include "support/Timing.h"

namespace convert {
namespace {

constexpr std::int32_t WaitAfterCopyMs = 200;

// The user's stop, asked at every long step until the table's commit: the
// backup copy, the template copy, the records, the flushes, the rebuilt index,
// the check. Once answered yes, the answer stands.
class StopAnswer {
public:
    explicit StopAnswer(Reporter& reporter) : reporter_(reporter) {}
    StopAnswer(const StopAnswer&) = delete;
    StopAnswer& operator=(const StopAnswer&) = delete;
    bool Asked() { return answered_ = answered_ || reporter_.StopRequested(); }
    bool Answered() const { return answered_; }
    // For the steps that ask between their blocks.
    const std::function<bool()>& Question() const { return question_; }

private:
    Reporter& reporter_;
    bool answered_ = false;
    const std::function<bool()> question_{[this] { return Asked(); }};
};

// A file copied under a temporary name beside its place, then renamed into it:
// the place holds the whole file or nothing of it.
platform::Result CopyWhole(const std::string& from, const std::string& to, const std::function<bool()>& stop) {
    const std::string part = to + ".part";
    platform::Result copied = support::CopyDataFile(from, part, stop);
    if (copied) copied = platform::RenameFile(part, to);
    if (copied) return copied;
    // The half copy goes; the copy's own failure is the reason.
    platform::Drop(platform::DeleteFile(part), platform::Dropped::AfterFailure);
    return std::move(copied.ShownAs(part, to).During(Texts().stepTemplateCopy));
}

// A missing target is made from its empty template, the memo file first, so that
// a .DBF never stands without its .DBT. A target .DBF without its .DBT is left
// alone: it then opens read-only, as a damaged table should.
platform::Result CopyTemplateWhenMissing(const Job& job, const Conversion& c, const std::string& targetPath,
                                         const std::function<bool()>& stop) {
    if (platform::FileExists(targetPath)) return {};
    const std::string templatePath = job.TemplateDir + c.table + ".DBF";
    if (!platform::FileExists(templatePath)) return {};
    if (c.withMemo)
        if (platform::Result copied =
                CopyWhole(job.TemplateDir + c.table + ".DBT", job.TargetDir + c.table + ".DBT", stop);
            !copied)
            return copied;
    if (platform::Result copied = CopyWhole(templatePath, targetPath, stop); !copied) return copied;
    if (c.waitAfterCopy) support::Delay(WaitAfterCopyMs);
    return {};
}

// " - 3 záznamy nebylo možné přečíst", with the plural form the count asks for.
std::string UnreadLine(std::int32_t count) {
    const auto& texts = Texts();
    const std::string& form = count == 1 ? texts.unreadOne : count >= 2 && count <= 4 ? texts.unreadFew : texts.unreadMany;
    return texts.unreadRecords + std::to_string(count) + form;
}

TableResult Failed(const std::string& reason) { return {Outcome::Failed, reason}; }

// What the check and the control totals found, for the run's protocol.
void NoteCheck(TableProtocol& entry, const ReadBackResult& check, std::int32_t count, const ControlTotals* totals) {
    const auto& texts = Texts();
    entry.checkAgrees = check.Agrees();
    entry.check = check.Agrees() ? Decimal(count) + texts.checkAgrees : texts.checkFailed + check.mismatch;
    if (!totals) return;
    entry.totalsMade = true;
    entry.totals = totals->Rows();
    entry.unfit = totals->UnfitFields();
}

// The table's files after it is done, with the fingerprints the check took of
// them ("NAME.DBF:<hex> NAME.DBT:<hex>"), or without when it took none.
std::vector<TableFileAfter> FilesAfter(const Job& job, const Conversion& c, const std::string& prints) {
    std::vector<TableFileAfter> files;
    for (const std::string& path : TableFilePaths(job, c)) {
        if (!platform::FileExists(path)) continue;
        const platform::Expected<platform::FileState> state = platform::LookAt(path);
        if (!state) continue;
        TableFileAfter file{.name = support::BareFileName(path), .size = state->size, .fingerprint = {}};
        const std::size_t at = prints.find(file.name + ":");
        if (at != std::string::npos)
            file.fingerprint = prints.substr(at + file.name.size() + 1, prints.find(' ', at) - at - file.name.size() - 1);
        files.push_back(std::move(file));
    }
    return files;
}

// A target that cannot be bound is left as it is; the box and the log say so,
// and the reason follows each on a line of its own.
TableResult NotBound(Reporter& reporter, const Conversion& c, const std::string& targetPath,
                     const platform::Result& why) {
    reporter.ShowMessage(Texts().initFailed + "\n" + platform::ShownPath(targetPath) + "\n" + why.Reason());
    ReportCannotOpen(reporter, c, why);
    return {Outcome::NotConverted, ""};
}

// A failed operation: its reason names the step, the file and what went wrong.
TableResult Failed(const platform::Result& result) {
    const std::string reason = result.Reason();
    return Failed(reason.empty() ? Texts().writeFailed : reason);
}

// The steps from the template copy to the count line, on a table whose files are
// saved. Every early end gives its outcome; the caller puts the files back.
TableResult ConvertTable(const Job& job, Reporter& reporter, const Conversion& c, legacy::Table& source,
                         std::int32_t oldRecords, TableBackup& backup, StopAnswer& stop) {
    const auto& texts = Texts();
    const TableResult stopped{Outcome::Stopped, texts.stoppedByUser};
    const std::function<bool()>& stopRequested = stop.Question();
    const std::string targetPath = job.TargetDir + c.table + ".DBF";
    if (platform::Result copied = CopyTemplateWhenMissing(job, c, targetPath, stopRequested); !copied)
        return stop.Answered() ? stopped : Failed(copied);

    // The table closes its files when it goes out of scope, also on an exception.
    dbTable target;
    target.SetShowMessage([&reporter](const std::string& text) { reporter.ShowMessage(text); });
    if (platform::Result bound = target.Init(targetPath, false); !bound)
        return NotBound(reporter, c, targetPath, bound);
    // Seen before the backup already (FitsBeforeSaving); asked again of the table
    // as bound here for what that look could not see: a table it could not bind,
    // the index beside a table made from its template.
    if (!HasEveryField(target, c, targetPath, reporter, Refusal::LoggedAndShown)) return {Outcome::NotConverted, ""};
    if (!HasReadableIndex(target, c, reporter, Refusal::LoggedAndShown)) return {Outcome::NotConverted, ""};
    const bool keyless = target.IndexWithoutKey();
    // Bound once: the loop writes each field in its place.
    FieldSlots fields(target, c);
    std::optional<ControlTotals> totals;
    if (job.controlTotals) totals.emplace(target, c);
    ControlTotals* const sums = totals ? &*totals : nullptr;
    TableProtocol* const entry = job.protocol ? job.protocol->Find(c.table) : nullptr;
    if (job.overwrite)
        if (platform::Result emptied = target.Zap(); !emptied) return Failed(emptied);
    if (platform::Result opened = target.Open(); !opened) return Failed(opened);
    // A failed table is put back whole, so nothing needs each record on disk the
    // moment it is posted: the writes go out in large blocks.
    if (job.bulkWrites) target.BeginBulk();

    std::int32_t count = 0;
    TableAccount account{.oldRecords = oldRecords};
    PostedRecords posted;
    if (job.readBack) posted.Start(target);
    // One record appended, its fields filled by fill(), posted.
    auto post = [&](auto&& fill) -> std::optional<TableResult> {
        if (platform::Result appended = target.AppendBlank(); !appended) return Failed(appended);
        fill();
        if (job.readBack) posted.BeforePost(target);
        if (platform::Result written = target.Post(); !written) return Failed(written);
        if (job.readBack) posted.AfterPost(target);
        ++count;
        return std::nullopt;
    };
    // A record needs nothing of the table but its place when every field is copied
    // in place: the images are then made on a second thread, ahead of the posting.
    std::optional<WrittenPrint> written;
    std::optional<ImageMaker> images;
    const std::size_t imageSize = target.Header().RecordLength();
    if (fields.AllInPlace() && imageSize <= target.RecordBuffer().size()) {
        try {
            images.emplace(fields, static_cast<std::size_t>(c.recordSize), imageSize, ImageMaker::Threads(),
                           job.readBack ? PostedRecords::PerDigest : 0);
        } catch (const std::system_error&) {
            // No thread to spare: the records are made here, one by one.
        }
    }
    // The old side of the control totals is then counted on the images' threads,
    // from the batches' old records where they lie.
    if (images && sums) {
        sums->CountOldOnThreads(images->ThreadCount());
        images->SetBatchWork([sums, &c](int worker, const std::uint8_t* olds, const std::int32_t* recNos,
                                        std::int32_t n, std::int64_t first) {
            sums->CountOldBatch(worker, olds, static_cast<std::size_t>(c.recordSize), recNos, n, first);
        });
    }
    // A table filled from empty with images is fingerprinted as it is written,
    // where processors are free for it; the check takes the result only when the
    // file ends as it was hashed.
    if (images && job.fingerprints && job.readBack && platform::UsableProcessors() > 2 &&
        target.Header().RecordCount() == 0 && target.Settings().ScrambleKey.empty()) {
        std::string header(target.Header().HeaderLength(), '\0');
        if (header.size() >= sizeof(TableHeader) && target.DataFile().ReadAt(0, header.data(), header.size())) {
            std::memcpy(header.data(), &target.Header(), sizeof(TableHeader));
            try {
                written.emplace(std::move(header), source.DataStream, static_cast<std::size_t>(c.recordSize),
                                oldRecords, c.skip, job.leaveOutDeleted);
                images->SetInOrder([&written, imageSize](const char* made, std::int32_t n) {
                    written->Take(made, imageSize * static_cast<std::size_t>(n));
                });
            } catch (const std::system_error&) {
                // No thread for it: the file is hashed after its last write.
                written.reset();
            }
        }
    }
    // The images of a batch go into the table in one move each; the check takes
    // their digests as they were made.
    auto postMade = [&](const ImageMaker::Made& made) -> std::optional<TableResult> {
        if (made.count == 0) return std::nullopt;
        target.CountMended(made.mended);
        if (platform::Result appended = target.AppendImages(made.images, made.count); !appended)
            return Failed(appended);
        if (job.readBack) posted.TakeGroups(made.count, made.groups);
        count += made.count;
        return std::nullopt;
    };
    OldFileFingerprint oldPrint(job.fingerprints);
    const auto ended = WalkRecords(
        source, c, job, reporter, account,
        [&](std::int32_t recNo, OldRecord record) -> std::optional<TableResult> {
            if (images) return postMade(images->Add(record, recNo));
            return post([&] {
                fields.Fill(record, recNo);
                if (sums) sums->AddOld(recNo, record, fields.MadeNumbers());
            });
        },
        &oldPrint);
    if (ended) return *ended;
    if (images)
        for (ImageMaker::Made made = images->Drain(); made.count > 0; made = images->Drain())
            if (auto end = postMade(made)) return *end;
    const std::optional<WrittenFingerprint> writtenPrint = written ? written->Finish() : std::nullopt;
    // Records another program added or took meanwhile would be missing or doubled.
    if (platform::Result same = source.Unchanged(); !same) return Failed(same);

    // The steps after the records (the flushes, the rebuilt index, the check) are
    // a good part of a large table's time.
    if (stopRequested()) return stopped;

    const OldFileSeen old = oldPrint.Finish(source.DataStream, c.oldFile);
    account.written = count;
    if (entry) {
        entry->old = old;
        entry->account = account;
        entry->mended = target.MendedNumbers();
    }
    // The old file was only read: nothing of it is lost when its closing fails.
    platform::Drop(source.Close(), platform::Dropped::OnlyRead);
    if (job.bulkWrites)
        if (platform::Result sent = target.EndBulk(); !sent) return Failed(sent);
    if (platform::Result closed = target.Close(); !closed) return Failed(closed);
    if (stopRequested()) return stopped;
    // A table without an index file has nothing to rebuild. A key that names no
    // field to sort by gets no entries: the index file only goes.
    if (c.reindex && target.HasIndex()) {
        target.SetStopRequested(stopRequested);
        platform::Result rebuilt = keyless ? target.ResetIndexFile() : target.Reindex();
        if (stop.Answered()) return stopped;
        if (!rebuilt) return Failed(rebuilt);
        if (stopRequested()) return stopped;
    }
    // What was written must read back as what was posted, before the table counts as done.
    std::string tablePrints;
    if (job.readBack) {
        const ReadBackResult check =
            ReadBack(targetPath, posted, stopRequested, job.fingerprints ? &tablePrints : nullptr, sums,
                     writtenPrint ? &*writtenPrint : nullptr);
        if (check.stopped) return stopped;
        if (entry) NoteCheck(*entry, check, count, sums);
        if (!check.Agrees()) {
            reporter.ShowState(texts.checkFailedLine + check.mismatch);
            return Failed(texts.checkFailed + check.mismatch);
        }
        if (stopRequested()) return stopped;
    }
    // In the history with the table: its commit below keeps both, a put-back neither
    // (rule J5).
    RecordConvertedTable(job, backup.Folder(), backup.RunStart(), c.table, old, account, tablePrints, reporter);
    // On the disk before the journal goes: from here on a power cut keeps the table,
    // and a stop comes too late for it (rule J4).
    if (platform::Result finished = backup.Finish(); !finished) return Failed(finished);
    reporter.ShowState(CountLine(count));
    const std::int32_t unread = account.leftOut[static_cast<std::size_t>(LeftOut::Unreadable)];
    if (unread > 0) reporter.ShowState(UnreadLine(unread));
    reporter.ShowState(AccountLine(account));
    if (target.MendedNumbers() > 0) reporter.ShowState(MendedLine(target.MendedNumbers(), false));
    if (job.readBack) reporter.ShowState(CheckedLine(count));
    if (entry) entry->files = FilesAfter(job, c, tablePrints);
    // Kept up as its key says, which is not what the user may expect of an index.
    if (keyless) reporter.ShowState(KeylessIndexLine(c, !platform::FileExists(target.IndexFileName()), false));
    // Finished all the same: a journal held open by another program goes at the next start.
    if (!backup.Note().empty()) reporter.ShowState(backup.Note());
    return {Outcome::Converted, ""};
}

// The table's structure as the steps need it, looked at read only before its
// files are saved, so that a table refused for it costs no copy. A table that the
// steps would make from its template is seen in the template; its index is the
// one beside the copy, which the steps look at once they have bound it. A table
// that cannot be bound read only passes: the steps' own binding says why.
bool FitsBeforeSaving(const Job& job, Reporter& reporter, const Conversion& c) {
    const std::string targetPath = job.TargetDir + c.table + ".DBF";
    const std::string templatePath = job.TemplateDir + c.table + ".DBF";
    const bool fromTemplate = !platform::FileExists(targetPath) && platform::FileExists(templatePath);
    dbTable look;
    look.SetReadOnlyBinding(true);
    if (!look.Init(fromTemplate ? templatePath : targetPath, false)) return true;
    if (!HasEveryField(look, c, targetPath, reporter, Refusal::LoggedAndShown)) return false;
    return fromTemplate || HasReadableIndex(look, c, reporter, Refusal::LoggedAndShown);
}

// When a conversion asked for on its own starts, for its journal.
std::string RunStartText() {
    return platform::ShortDateText(platform::Now()) + " " + platform::LongTimeText(platform::Now());
}

// A file of the table that another program has open (or that cannot be had at
// all): the table is left as it is, and the box and the log say which file.
TableResult NotHeld(Reporter& reporter, const Conversion& c, const platform::Result& why, bool heldElsewhere) {
    if (!heldElsewhere) return NotBound(reporter, c, why.File(), why);
    const auto& texts = Texts();
    reporter.ShowMessage(texts.fileWord + platform::ShownPath(why.File()) + texts.openElsewhere + why.What() + ").\n" +
                         texts.tableWord + c.table + texts.openElsewhereEnd);
    reporter.ShowState(HeldElsewhereLine(why.File()));
    return {Outcome::NotConverted, ""};
}

// A stop answered while the table's files were saved: nothing of it changed.
TableResult Untouched(Reporter& reporter, const std::string& table) {
    const auto& texts = Texts();
    reporter.ShowState(texts.untouchedLine + table + texts.untouched + texts.stoppedByUser);
    reporter.ShowMessage(texts.stoppedBox + "\n" + texts.tableWord + table + texts.asBefore);
    return {Outcome::Stopped, table + ": " + texts.stoppedByUser};
}

// The table's files go back as they were; the log and a box say which table, why,
// where the run's backup is and where the files the put-back replaced went.
TableResult PutBack(const std::string& targetDir, TableBackup& backup, const std::string& table,
                    const TableResult& result, Reporter& reporter) {
    const auto& texts = Texts();
    const bool stopped = result.outcome == Outcome::Stopped;
    std::string box = stopped ? texts.stoppedBox : texts.conversionOf + table + texts.failedBecause + result.why;
    // The table's line goes before its files move: a put-back cut short leaves the
    // journal, and the next start completes it (rule J5).
    WithdrawConvertedTable(targetDir, backup.Folder(), backup.RunStart(), table, reporter);
    if (const platform::Result restored = backup.Restore(); restored) {
        std::string line = texts.restoredLine + table + texts.restoredAs + ": " + result.why;
        box += "\n" + texts.tableWord + table + texts.asBefore;
        if (platform::FolderExists(backup.Folder())) box += "\n" + texts.backupIn + platform::ShownPath(backup.Folder());
        if (const std::string& aside = backup.MovedAsideTo(); !aside.empty()) {
            line += texts.movedAsideLine + aside.substr(backup.TargetDir().size());
            box += "\n" + texts.movedAsideBox + platform::ShownPath(aside);
        }
        reporter.ShowState(line);
        if (!backup.Note().empty()) reporter.ShowState(backup.Note());
    } else {
        reporter.ShowState(texts.notRestoredLine + table + texts.notRestored + restored.Reason());
        box += "\n" + texts.conversionOf + table + texts.notRestored + restored.Reason() + "\n" + texts.originalsIn +
               platform::ShownPath(backup.Folder()) + "\n" + texts.runEnded;
    }
    reporter.ShowMessage(box);
    return {result.outcome, table + ": " + result.why};
}

} // namespace

std::function<bool(OldRecord, bool)> DroppedWhenDeleted(legacy::layouts::ByteSlot flag) {
    return [flag](OldRecord record, bool leaveOutDeleted) {
        return leaveOutDeleted && legacy::layouts::Get(record, flag) != 0;
    };
}

TableResult ConvertOnItsOwn(const Job& job, Reporter& reporter, const Conversion& c) {
    if (const auto refused = TemplatesRefusal(job)) {
        reporter.ShowMessage(*refused);
        return Failed(*refused);
    }
    AgendaLock lock;
    if (platform::Result entered = lock.Enter(job.TargetDir); !entered) {
        reporter.ShowMessage(entered.What());
        return Failed(entered.What());
    }
    // What a dead run left goes back first (rule J12).
    if (platform::Result putBack = PutBackUnfinished(job.TargetDir, reporter); !putBack)
        return Failed(putBack.What());
    return Convert(job, reporter, c);
}

TableResult Convert(const Job& job, Reporter& reporter, const Conversion& c) {
    const auto& texts = Texts();

    // A journal that still stands (its table changed after the run that left it)
    // would put back whatever this run made: the user decides first (rule J7).
    if (const std::string journal = UnfinishedJournalOf(job.TargetDir, c.table); !journal.empty()) {
        reporter.ShowState(texts.journalStandsLine + c.table + texts.journalStands + journal);
        return {Outcome::NotConverted, ""};
    }

    // Nothing changes without its source, nor for a table whose path it cannot take.
    legacy::Table source;
    const std::optional<std::int32_t> oldRecords = OpenOldFile(job, reporter, c, source);
    if (!oldRecords) return {Outcome::NotConverted, ""};
    const std::string targetPath = job.TargetDir + c.table + ".DBF";
    if (platform::Result fits = dbTable::PathFits(targetPath); !fits) return NotBound(reporter, c, targetPath, fits);

    // No other program may have the table's files open, nor open them, until
    // the table is done or put back: their writes would be lost with it.
    platform::FileHold hold;
    if (platform::Result held = hold.Claim(TableFilePaths(job, c)); !held)
        return NotHeld(reporter, c, held, hold.HeldElsewhere());

    if (!FitsBeforeSaving(job, reporter, c)) return {Outcome::NotConverted, ""};

    TableBackup backup(job.TargetDir, c.table,
                       job.BackupFolder.empty() ? NewBackupFolder(job.TargetDir) : job.BackupFolder,
                       job.RunStart.empty() ? RunStartText() : job.RunStart);
    StopAnswer stop(reporter);
    // Saved before the table changes (rule J1).
    if (platform::Result saved = backup.Save(stop.Question()); !saved) {
        // Stopped while its files were being saved: the table was not touched.
        if (stop.Answered()) return Untouched(reporter, c.table);
        const std::string line = texts.backupFailedLine + c.table + texts.backupFailed + saved.Reason();
        reporter.ShowState(line);
        reporter.ShowMessage(texts.backupFailedBox + c.table + texts.backupFailed + saved.Reason() + "\n" +
                             texts.runEnded);
        return Failed(c.table + ": " + saved.Reason());
    }
    if (TableProtocol* entry = job.protocol ? job.protocol->Find(c.table) : nullptr) {
        entry->backupFolder = backup.Folder();
        entry->saved = backup.SavedFiles();
    }

    // What the steps cannot go on without (memory, a thread) fails the table as a
    // failure of theirs does: it is put back.
    TableResult result;
    try {
        result = ConvertTable(job, reporter, c, source, *oldRecords, backup, stop);
    } catch (const std::exception& error) {
        result = Failed(error.what());
    } catch (...) {
        result = Failed(texts.writeFailed);
    }
    switch (result.outcome) {
        case Outcome::Converted: return result;
        case Outcome::NotConverted: backup.Discard(); return result;
        case Outcome::Failed:
        case Outcome::Stopped: break;
    }
    return PutBack(job.TargetDir, backup, c.table, result, reporter);
}

} // namespace convert
