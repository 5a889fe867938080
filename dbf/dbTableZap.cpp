// Emptying a table: it needs every file of the table for itself alone.
#include "dbf/Texts.h"
#include "dbf/dbTable.h"

namespace {

bool CutFile(const std::string& path, std::int64_t size) {
    platform::File file;
    return file.Open(path, platform::Access::ReadWrite, platform::Share::Exclusive) && file.Truncate(size) &&
           file.Close();
}

}  // namespace

bool dbTable::Zap() {
    const dbf::TableTexts& texts = dbf::Texts();
    const bool wasOpen = IsOpen;
    if (IsOpen && !Close()) return false;
    if (!SetExclusive(true)) {
        OpenMode = 64;
        throw EXBaseException(texts.exclusiveNeeded);
    }
    if (!Open()) {
        OpenMode = 64;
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
        Header.SetRecordCount(0);
        // The records are gone, and with them the current one.
        RecNo = 0;
        WriteHeader();
        if (hasMemo) {
            MemoHeader.fill(0);
            SetNextFreeBlock(1);
            if (!MemoFile.WriteAt(0, MemoHeader.data(), MemoHeader.size()))
                throw platform::FileError(texts.memoHeaderWriteFailed + memoFileName);
        }
    } catch (const platform::FileError&) {
        Close();
        restore();
        throw;
    }
    Close();

    std::string cutError;
    if (!CutFile(FileName, Header.HeaderLength())) cutError = texts.cutFailed + FileName;
    if (hasMemo && !CutFile(memoFileName, MemoBlockSize) && cutError.empty())
        cutError = texts.cutFailed + memoFileName;
    restore();
    if (!cutError.empty()) throw platform::FileError(cutError);
    return true;
}
