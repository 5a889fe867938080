// Bulk mode: the record loop of a conversion gathers its writes in one run per file
// and sends them out in large positioned writes, instead of some six system calls
// per record. The order of sending keeps every state on disk sound: memo blocks
// first, then index entries, then the records and the header that counts them.
#include <algorithm>

#include "dbf/Texts.h"
#include "dbf/dbTable.h"
#include "support/Texts.h"
#include "platform/Dropped.h"

namespace {


// Sends a run and what must follow it out. On failure the file is cut back to the
// size it had, which needs no space; cutBack does that for the data file, which
// must also keep its end byte and header.
template <class Follow, class CutBack>
platform::Result SendRun(dbf::WriteBehind& run, dbf::TableFile& file, bool followPending, Follow follow,
                         CutBack cutBack) {
    if (run.Empty() && !followPending) return {};
    const std::int64_t sizeBefore = file.Size();
    if (sizeBefore < 0) return platform::Result::SystemFailure(file.Path());
    platform::Result sent = run.WriteOut(file);
    if (sent && followPending) sent = follow();
    if (!sent) cutBack(sizeBefore);
    return sent;
}

}  // namespace

// A failure here has nobody to tell: EndBulk and Close are where it is learnt.
dbTable::~dbTable() { platform::Drop(FlushBulk(), platform::Dropped::NoOneToTell); }

void dbTable::BeginBulk(std::size_t bulkBufferSize) {
    BulkBufferSize = std::max<std::size_t>(bulkBufferSize, 1);
    if (Bulk) return;
    Bulk = true;
    BulkFailed = false;
    MemoFileSize = -1;
}

platform::Result dbTable::EndBulk() {
    platform::Result sent = FlushBulk();
    Bulk = false;
    BulkFailed = false;
    MemoFileSize = -1;
    return sent;
}

platform::Result dbTable::SettleFlushes() {
    const std::string& step = support::texts::StepFlush();
    platform::Result settled = MemoFile.Settle().During(step);
    settled = platform::FirstFailure(std::move(settled), IndexFile.Settle().During(step));
    return platform::FirstFailure(std::move(settled), DataFile.Settle().During(step));
}

platform::Result dbTable::FlushBulk() {
    const dbf::TableTexts& texts = dbf::Texts();
    if (!Bulk) return {};
    auto dropRuns = [this] {
        DataRun.Drop();
        MemoRun.Drop();
        IndexRun.Drop();
        HeaderPending = false;
        MemoHeaderPending = false;
    };
    if (BulkFailed) {
        dropRuns();
        return BulkFailure;
    }
    // Cutting back is as far as the disk lets it; the failed write is the reason.
    auto cutTo = [](dbf::TableFile& file) { return [&file](std::int64_t size) { platform::Drop(file.Truncate(size), platform::Dropped::AfterFailure); }; };
    platform::Result sent =
        SendRun(
            MemoRun, MemoFile, MemoHeaderPending,
            [this] { return MemoFile.WriteAt(0, MemoHeader.data(), MemoFileHeader::NextFreeBlockBytes); }, cutTo(MemoFile))
            .During(texts.stepMemo);
    if (sent)
        sent = SendRun(IndexRun, IndexFile, false, [] { return platform::Result(); }, cutTo(IndexFile))
                   .During(texts.stepIndexWrite);
    if (sent)
        sent = SendRun(DataRun, DataFile, HeaderPending, [this] { return WriteHeader(); },
                       [this](std::int64_t size) { CutBackData(size); })
                   .During(texts.stepWrite);
    dropRuns();
    if (sent) return sent;
    // The records gathered are lost: the table must not go on as if they were written.
    BulkFailed = true;
    RecNo = 0;
    MemoFileSize = -1;
    IndexFileSize = -1;
    BulkFailure = sent;
    ReportError(texts.writing);
    return sent;
}

platform::Result dbTable::WriteBytes(dbf::TableFile& file, dbf::WriteBehind& run, std::int64_t pos, const void* data,
                                     std::size_t n) {
    if (!Bulk) return file.WriteAt(pos, data, n);
    if (BulkFailed) return BulkFailure;
    if (run.Gather(pos, data, n)) return {};
    // An empty run takes any write.
    platform::Result sent = FlushBulk();
    if (sent && !run.Gather(pos, data, n)) sent = platform::Result::Failure(file.Path(), {});
    return sent;
}
