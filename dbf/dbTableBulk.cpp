// Bulk mode: the record loop of a conversion gathers its writes in one run per file
// and sends them out in large positioned writes, instead of some six system calls
// per record. The order of sending keeps every state on disk sound: memo blocks
// first, then index entries, then the records and the header that counts them.
#include <algorithm>

#include "dbf/Texts.h"
#include "dbf/dbTable.h"

namespace {


// Sends a run and what must follow it out. On failure the file is cut back to the
// size it had, which needs no space; cutBack does that for the data file, which
// must also keep its end byte and header.
template <class Follow, class CutBack>
bool SendRun(dbf::WriteBehind& run, platform::File& file, bool followPending, Follow follow, CutBack cutBack) {
    if (run.Empty() && !followPending) return true;
    const std::int64_t sizeBefore = file.Size();
    const bool sent = sizeBefore >= 0 && run.WriteOut(file) && (!followPending || follow());
    if (!sent && sizeBefore >= 0) cutBack(sizeBefore);
    return sent;
}

}  // namespace

dbTable::~dbTable() { FlushBulk(); }

void dbTable::BeginBulk(std::size_t bulkBufferSize) {
    BulkBufferSize = std::max<std::size_t>(bulkBufferSize, 1);
    if (Bulk) return;
    Bulk = true;
    BulkFailed = false;
    MemoFileSize = -1;
}

bool dbTable::EndBulk() {
    const bool sent = FlushBulk();
    Bulk = false;
    BulkFailed = false;
    MemoFileSize = -1;
    return sent;
}

bool dbTable::FlushBulk() {
    if (!Bulk) return true;
    auto dropRuns = [this] {
        DataRun.Drop();
        MemoRun.Drop();
        IndexRun.Drop();
        HeaderPending = false;
        MemoHeaderPending = false;
    };
    if (BulkFailed) {
        dropRuns();
        return false;
    }
    auto cutTo = [](platform::File& file) { return [&file](std::int64_t size) { file.Truncate(size); }; };
    const bool sent =
        SendRun(
            MemoRun, MemoFile, MemoHeaderPending,
            [this] { return MemoFile.WriteAt(0, MemoHeader.data(), MemoFileHeader::NextFreeBlockBytes); }, cutTo(MemoFile)) &&
        SendRun(IndexRun, IndexFile, false, [] { return true; }, cutTo(IndexFile)) &&
        SendRun(DataRun, DataFile, HeaderPending, [this] { return PutHeader(); },
                [this](std::int64_t size) { CutBackData(size); });
    dropRuns();
    if (sent) return true;
    // The records gathered are lost: the table must not go on as if they were written.
    BulkFailed = true;
    RecNo = 0;
    MemoFileSize = -1;
    IndexFileSize = -1;
    ReportError(dbf::Texts().writing);
    return false;
}

bool dbTable::WriteBytes(platform::File& file, dbf::WriteBehind& run, std::int64_t pos, const void* data,
                         std::size_t n) {
    if (!Bulk) return file.WriteAt(pos, data, n);
    if (BulkFailed) return false;
    if (run.Gather(pos, data, n)) return true;
    // An empty run takes any write.
    return FlushBulk() && run.Gather(pos, data, n);
}
