// Emptying a table: it needs every file of the table for itself alone.
#include "dbf/FileMarks.h"
#include "dbf/Texts.h"
#include "dbf/dbTable.h"

bool dbTable::Zap() {
    const dbf::TableTexts& texts = dbf::Texts();
    const bool wasOpen = IsOpen;
    if (IsOpen && !Close()) return false;
    if (!SetExclusive(true)) {
        OpenMode = SharedOpenMode;
        throw EXBaseException(texts.exclusiveNeeded);
    }
    if (!Open()) {
        OpenMode = SharedOpenMode;
        return false;
    }
    // Shared again, and open again when the caller had it open.
    auto restore = [&] {
        SetExclusive(false);
        if (wasOpen) Open();
    };

    const std::string memoFileName = MemoFileName();
    const bool hasMemo = Header.HasMemo();
    try {
        const std::int64_t sizeBefore = DataFile.Size();
        Header.SetRecordCount(0);
        // The records are gone, and with them the current one.
        RecNo = 0;
        WriteHeader();
        // Cut at once, through the handle held exclusively: a header of 0 records
        // must not stand over the old records. Should the cut fail, the header
        // gets the old count back.
        if (!DataFile.Truncate(Header.HeaderLength())) {
            if (sizeBefore >= 0) CutBackData(sizeBefore);
            throw platform::FileError(texts.cutFailed + FileName);
        }
        if (hasMemo) {
            MemoHeader.fill(0);
            SetNextFreeBlock(1);
            if (!MemoFile.WriteAt(0, MemoHeader.data(), MemoHeader.size()))
                throw platform::FileError(texts.memoHeaderWriteFailed + memoFileName);
            if (!MemoFile.Truncate(MemoBlockSize)) throw platform::FileError(texts.cutFailed + memoFileName);
        }
    } catch (const platform::FileError&) {
        Close();
        restore();
        throw;
    }
    Close();
    restore();
    return true;
}
