// Emptying a table: it needs every file of the table for itself alone.
#include "dbf/FileMarks.h"
#include "dbf/Refusal.h"
#include "dbf/Texts.h"
#include "dbf/dbTable.h"
#include "platform/Dropped.h"

platform::Result dbTable::Zap() {
    const dbf::TableTexts& texts = dbf::Texts();
    const bool wasOpen = IsOpen();
    if (IsOpen())
        if (platform::Result closed = Close(); !closed) return closed;
    if (platform::Result exclusive = SetExclusive(true); !exclusive) {
        binding_.SetOpenMode(SharedOpenMode);
        return dbf::Refusal(texts.exclusiveNeeded, exclusive);
    }
    if (platform::Result opened = Open(); !opened) {
        binding_.SetOpenMode(SharedOpenMode);
        return std::move(opened.During(texts.stepZap));
    }
    // Shared again, and open again when the caller had it open. Failing, the table
    // stays closed, which the caller's next operation finds.
    auto restore = [&] {
        platform::Drop(SetExclusive(false), platform::Dropped::MetAgain);
        if (wasOpen) platform::Drop(Open(), platform::Dropped::MetAgain);
    };

    // A table that opened read-only stays as it is: the opening for writing that
    // failed is the reason, not the writes that would fail after it.
    platform::Result emptied = ReadOnly() ? OpenedReadOnlyBecause() : platform::Result();
    TableHeader& header = binding_.Header();
    dbf::TableFile& data = binding_.Data();
    const bool hasMemo = header.HasMemo();
    const platform::Expected<std::int64_t> sizeBefore = data.Size();
    if (emptied) {
        header.SetRecordCount(0);
        // The records are gone, and with them the current one.
        record_.SetRecNo(0);
        emptied = WriteHeader();
    }
    // Cut at once, through the handle held exclusively: a header of 0 records
    // must not stand over the old records. Should the cut fail, the header
    // gets the old count back.
    if (emptied) {
        emptied = data.Truncate(header.HeaderLength()).During(texts.stepCut);
        if (!emptied && sizeBefore) CutBackData(*sizeBefore);
    }
    if (emptied && hasMemo) {
        MemoFileHeader& memoHeader = memo_.Header();
        dbf::TableFile& memoFile = binding_.Memo();
        memoHeader.fill(0);
        memoHeader.SetNextFreeBlock(1);
        emptied = memoFile.WriteAt(0, memoHeader.data(), memoHeader.size()).During(texts.stepWriteHeader);
        if (emptied) emptied = memoFile.Truncate(MemoBlockSize).During(texts.stepCut);
    }
    // What the emptying wrote goes out with the closing, which may fail too.
    emptied = platform::FirstFailure(std::move(emptied), Close());
    restore();
    return std::move(emptied.During(texts.stepZap));
}
