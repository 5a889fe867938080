// Bulk mode: the record loop of a conversion gathers its writes in one run per file
// and sends them out in large positioned writes, instead of some six system calls
// per record. The order of sending keeps every state on disk sound: memo blocks
// first, then index entries, then the records and the header that counts them.
// The mode's state is the table's BulkWriter (BulkWriter.h).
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
    const platform::Expected<std::int64_t> sizeBefore = file.Size();
    if (!sizeBefore) return sizeBefore.Status();
    platform::Result sent = run.WriteOut(file);
    if (sent && followPending) sent = follow();
    if (!sent) cutBack(*sizeBefore);
    return sent;
}

}  // namespace

// A failure here has nobody to tell: EndBulk and Close are where it is learnt.
dbTable::~dbTable() { platform::Drop(FlushBulk(), platform::Dropped::NoOneToTell); }

void dbTable::BeginBulk(std::size_t bulkBufferSize) {
    if (bulk_.Begin(bulkBufferSize)) memo_.ForgetFileSize();
}

platform::Result dbTable::EndBulk() {
    platform::Result sent = FlushBulk();
    bulk_.End();
    memo_.ForgetFileSize();
    return sent;
}

platform::Result dbTable::FlushBulk() {
    const dbf::TableTexts& texts = dbf::Texts();
    if (!bulk_.On()) return {};
    if (bulk_.Failed()) {
        bulk_.DropRuns();
        return bulk_.Failure();
    }
    dbf::TableFile& memoFile = binding_.Memo();
    dbf::TableFile& indexFile = binding_.Index();
    // Cutting back is as far as the disk lets it; the failed write is the reason.
    auto cutTo = [](dbf::TableFile& file) { return [&file](std::int64_t size) { platform::Drop(file.Truncate(size), platform::Dropped::AfterFailure); }; };
    platform::Result sent =
        SendRun(
            bulk_.MemoRun(), memoFile, bulk_.MemoHeaderPending(),
            [&] { return memoFile.WriteAt(0, memo_.Header().data(), MemoFileHeader::NextFreeBlockBytes); },
            cutTo(memoFile))
            .During(texts.stepMemo);
    if (sent)
        sent = SendRun(bulk_.IndexRun(), indexFile, false, [] { return platform::Result(); }, cutTo(indexFile))
                   .During(texts.stepIndexWrite);
    if (sent)
        sent = SendRun(bulk_.DataRun(), binding_.Data(), bulk_.HeaderPending(), [this] { return WriteHeader(); },
                       [this](std::int64_t size) { CutBackData(size); })
                   .During(texts.stepWrite);
    bulk_.DropRuns();
    if (sent) return sent;
    // The records gathered are lost: the table must not go on as if they were written.
    bulk_.Fail(sent);
    record_.SetRecNo(0);
    memo_.ForgetFileSize();
    index_.ForgetFileSize();
    ReportError(texts.writing);
    return sent;
}

platform::Result dbTable::WriteBytes(dbf::TableFile& file, dbf::WriteBehind& run, std::int64_t pos, const void* data,
                                     std::size_t n) {
    if (!bulk_.On()) return file.WriteAt(pos, data, n);
    if (bulk_.Failed()) return bulk_.Failure();
    if (run.Gather(pos, data, n)) return {};
    // An empty run takes any write.
    platform::Result sent = FlushBulk();
    if (sent && !run.Gather(pos, data, n)) sent = platform::Result::Failure(file.Path(), {});
    return sent;
}
