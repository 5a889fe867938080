// Emptying a table: it needs every file of the table for itself alone.
#include "dbf/FileMarks.h"
#include "dbf/Refusal.h"
#include "dbf/Texts.h"
#include "dbf/dbTable.h"
#include "platform/Dropped.h"

platform::Result dbTable::Zap() {
    const dbf::TableTexts& texts = dbf::Texts();
    const bool wasOpen = IsOpen;
    if (IsOpen)
        if (platform::Result closed = Close(); !closed) return closed;
    if (platform::Result exclusive = SetExclusive(true); !exclusive) {
        OpenMode = SharedOpenMode;
        return dbf::Refusal(texts.exclusiveNeeded, exclusive);
    }
    if (platform::Result opened = Open(); !opened) {
        OpenMode = SharedOpenMode;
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
    platform::Result emptied = ReadOnly ? OpenedReadOnlyBecause : platform::Result();
    const bool hasMemo = Header.HasMemo();
    const platform::Expected<std::int64_t> sizeBefore = DataFile.Size();
    if (emptied) {
        Header.SetRecordCount(0);
        // The records are gone, and with them the current one.
        RecNo = 0;
        emptied = WriteHeader();
    }
    // Cut at once, through the handle held exclusively: a header of 0 records
    // must not stand over the old records. Should the cut fail, the header
    // gets the old count back.
    if (emptied) {
        emptied = DataFile.Truncate(Header.HeaderLength()).During(texts.stepCut);
        if (!emptied && sizeBefore) CutBackData(*sizeBefore);
    }
    if (emptied && hasMemo) {
        MemoHeader.fill(0);
        SetNextFreeBlock(1);
        emptied = MemoFile.WriteAt(0, MemoHeader.data(), MemoHeader.size()).During(texts.stepWriteHeader);
        if (emptied) emptied = MemoFile.Truncate(MemoBlockSize).During(texts.stepCut);
    }
    // What the emptying wrote goes out with the closing, which may fail too.
    emptied = platform::FirstFailure(std::move(emptied), Close());
    restore();
    return std::move(emptied.During(texts.stepZap));
}
