// Records: appending, positioning, reading, writing, the deletion mark, counting.
#include "dbf/OpenForCall.h"
#include "dbf/NumberText.h"
#include "dbf/RecordPlacement.h"
#include "dbf/Refusal.h"
#include "dbf/Texts.h"
#include "dbf/FileMarks.h"
#include "dbf/dbTable.h"
#include "support/Texts.h"
#include "platform/Clock.h"
#include "platform/Dropped.h"
#include "support/Timing.h"

namespace {

constexpr std::int32_t NetworkReopenWaitMs = 2;
constexpr std::int32_t NetworkOpenWaitMs = 1;

void DropMemoTexts(dbTable& table) {
    for (std::size_t k = 0; k < table.MemoTexts.size() && k < table.MemoFieldNos.size(); ++k)
        table.MemoFieldNos[k] = 0;
    table.MemoTexts.clear();
}

// The record image as it goes to the file: the record buffer itself, or its
// scrambled copy kept in `scrambled`.
std::string_view RecordImage(const dbTable& table, std::string& scrambled) {
    const std::string_view image(table.RecordBuffer.data(), table.Header.RecordLength());
    const std::string& key = table.Settings.ScrambleKey;
    if (key.empty()) return image;
    scrambled = EncodeText(std::string(image), key);
    return scrambled;
}

// In bulk mode the count is known while the appended records wait in the run,
// which then ends with the last one's end byte.
bool AppendContinuesRun(const dbTable& table) {
    return table.Bulk && !table.DataRun.Empty() &&
           table.DataRun.End() == dbf::RecordOffset(table.Header, table.Header.RecordCount() + 1) + 1 &&
           table.DataRun.Size() < table.BulkBufferSize;
}

// In bulk mode: the blank record and its end byte join the data run at the offset
// as record count + 1, which becomes current; false when the run does not take
// them (nothing changes then).
bool GatherBlankRecord(dbTable& table, std::int32_t count, std::int64_t offset, std::string_view record) {
    const std::int64_t end = offset + static_cast<std::int64_t>(record.size());
    // An empty run takes any write, and the run was sent out unless the record continues it.
    if (!table.DataRun.Gather(offset, record.data(), record.size()) || !table.DataRun.Gather(end, &EndOfFileMark, 1))
        return false;
    table.Header.SetRecordCount(count + 1);
    table.HeaderPending = true;
    // Read back, the record would be the blanks that the buffer holds already.
    table.RecNo = count + 1;
    return true;
}

// Puts a blank record and the end byte after the last whole record and makes it
// current. Record by record they go to the file at once, with the header; in bulk
// mode they join the data run.
platform::Result AppendRecord(dbTable& table) {
    TableHeader& header = table.Header;
    const bool continuesRun = AppendContinuesRun(table);
    // The size the data file had, to cut back to after a failed write.
    std::int64_t size = 0;
    if (!continuesRun) {
        if (platform::Result sent = table.FlushBulk(); !sent) return sent;
        const platform::Expected<std::int64_t> measured = table.DataFile.Size();
        if (!measured) return measured.Status();
        size = *measured;
        header.SetRecordCount(dbf::RecordsInFile(size, header));
    }
    const std::int32_t count = header.RecordCount();
    table.BlankRecord();
    const std::int64_t offset = dbf::RecordOffset(header, std::int64_t{count} + 1);
    std::string scrambled;
    const std::string_view record = RecordImage(table, scrambled);
    const std::int64_t end = offset + static_cast<std::int64_t>(record.size());
    if (end + 1 > table.LargestOffset) return table.PastFormatLimit(table.DataFile);

    if (table.Bulk) {
        if (!GatherBlankRecord(table, count, offset, record)) return platform::Result::Failure(table.FileName, {});
        return {};
    }
    // One write: the record and its end byte reach the file together.
    std::string image(record);
    image += EndOfFileMark;
    platform::Result written = table.DataFile.WriteAt(offset, image.data(), image.size());
    if (written) {
        header.SetRecordCount(count + 1);
        written = table.WriteHeader();
    }
    if (!written) {
        table.CutBackData(size);
        return written;
    }
    table.RecNo = count + 1;
    return table.ReadRecord();
}

// Network mode: the table is closed and opened again around a call, so that
// others' changes are seen; the reopening decides whether the call can go on.
platform::Result ReopenForNetwork(dbTable& table) {
    platform::Result closed = table.Close();
    support::BusyWait(NetworkReopenWaitMs);
    return platform::FirstFailure(std::move(closed), table.Open());
}

// The record written and its index entry refreshed.
platform::Result PostRecord(dbTable& table) {
    platform::Result written = table.WriteRecord();
    if (written && table.HasIndex && table.KeyLength > 0) table.UpdateIndexEntry(true);
    return written;
}

// In bulk mode, after a record was posted: full runs go out. So do the runs of a
// table opened for this call only, which is closed again at once, so that their
// failure is this Post's. Gives the post's result with theirs.
platform::Result SendFullRuns(dbTable& table, platform::Result written, bool openedForCall) {
    const bool full = table.DataRun.Size() >= table.BulkBufferSize || table.MemoRun.Size() >= table.BulkBufferSize ||
                      table.IndexRun.Size() >= table.BulkBufferSize;
    if (written && (full || openedForCall)) written = table.FlushBulk();
    if (written && table.BulkFailed) written = table.BulkFailure;
    return written;
}

}  // namespace

void dbTable::BlankRecord() {
    if (!Valid) return;
    // The record's own bytes: nothing reads the buffer past its length.
    const auto length = std::min<std::size_t>(static_cast<std::size_t>(Header.RecordLength()), RecordBuffer.size());
    std::fill_n(RecordBuffer.begin(), length, ' ');
    DropMemoTexts(*this);
}

platform::Result dbTable::AppendBlank() {
    // A record loop's case: an open table in bulk mode, the record continuing the
    // data run within the format's limit. The same as the general way below,
    // without the results it builds and passes on.
    if (IsOpen && !Settings.NetworkMode && !ReadOnly && Settings.ScrambleKey.empty() && AppendContinuesRun(*this)) {
        const std::int32_t count = Header.RecordCount();
        const std::int64_t offset = dbf::RecordOffset(Header, std::int64_t{count} + 1);
        const std::size_t length = Header.RecordLength();
        if (offset + static_cast<std::int64_t>(length) + 1 <= LargestOffset) {
            BlankRecord();
            if (GatherBlankRecord(*this, count, offset, std::string_view(RecordBuffer.data(), length))) return {};
            const dbf::TableTexts& texts = dbf::Texts();
            RecNo = 0;
            ReportError(texts.appending);
            return platform::Result::Failure(FileName, {}).During(texts.stepAppend);
        }
    }
    const dbf::TableTexts& texts = dbf::Texts();
    dbf::OpenForCall call(*this, false, 0);
    if (!call.Ok()) return call.Failure();
    if (Settings.NetworkMode)
        if (platform::Result reopened = ReopenForNetwork(*this); !reopened) return reopened;
    if (ReadOnly) return dbf::Refusal(texts.readOnlyData, OpenedReadOnlyBecause);

    // Until the new record is in place there is no current record, so a failed
    // append is never followed by a Post over the record before it.
    RecNo = 0;
    platform::Result appended = AppendRecord(*this);
    if (!appended) {
        RecNo = 0;
        ReportError(texts.appending);
    }
    return std::move(appended.During(texts.stepAppend));
}

platform::Result dbTable::ReadRecord() {
    const dbf::TableTexts& texts = dbf::Texts();
    // What is read must be on disk.
    platform::Result read = FlushBulk();
    if (read && RecNo < 1) read = platform::Result::Failure(FileName, texts.recordOutOfRange);
    if (read) read = DataFile.ReadAt(dbf::RecordOffset(Header, RecNo), RecordBuffer.data(), Header.RecordLength());
    if (read) DecodeImages(RecordBuffer.data(), 1, Header.RecordLength(), Settings.ScrambleKey);
    DropMemoTexts(*this);
    if (!read) ReportError(texts.reading);
    return std::move(read.During(support::texts::StepReadRecord()));
}

platform::Result dbTable::GoTo(std::int32_t recNo) {
    const dbf::TableTexts& texts = dbf::Texts();
    dbf::OpenForCall call(*this, true, NetworkOpenWaitMs);
    if (!call.Ok()) return call.Failure();
    const std::int32_t count = Header.RecordCount();
    if (recNo < 1 || recNo > count) {
        if (ShowMessage) ShowMessage(texts.recordOutOfRange);
        return platform::Result::Failure(FileName, texts.recordOutOfRange).During(texts.stepGoTo);
    }
    RecNo = recNo;
    ShowProgressAt(recNo);
    platform::Result read = ReadRecord();
    if (read && HasIndex && KeyLength > 0) UpdateIndexEntry(false);
    return read;
}

void dbTable::ShowProgressAt(std::int32_t recNo) {
    const std::int32_t count = Header.RecordCount();
    if (!ShowProgress || count == 0) return;
    const auto percent = static_cast<std::int32_t>((std::int64_t{recNo} * 200 + count) / (std::int64_t{count} * 2));
    const auto& indicator = Settings.ProgressIndicator;
    if (percent != ProgressPercent && !OpenedForCall && indicator) indicator(percent);
    ProgressPercent = percent;
}

platform::Result dbTable::WriteRecord() {
    // A record loop's common case: the record continues a run of bulk mode.
    if (Bulk && !BulkFailed && !ReadOnly && RecNo >= 1 && (!Header.HasMemo() || MemoTexts.empty()) &&
        Settings.ScrambleKey.empty() &&
        DataRun.Gather(dbf::RecordOffset(Header, RecNo), RecordBuffer.data(), Header.RecordLength())) {
        HeaderPending = true;
        return {};
    }
    const dbf::TableTexts& texts = dbf::Texts();
    if (ReadOnly) return dbf::Refusal(texts.readOnlyData, OpenedReadOnlyBecause);
    // Records gathered in bulk mode were lost: the reason is that of the write that lost them.
    if (Bulk && BulkFailed) return BulkFailure;
    // No current record (none appended or made current, or the append failed).
    if (RecNo < 1) return platform::Result::Failure(FileName, texts.noCurrentRecord).During(texts.stepWrite);
    platform::Result written;
    if (Header.HasMemo()) {
        // Last set first, as the texts wait.
        while (written && !MemoTexts.empty()) {
            const std::size_t k = MemoTexts.size() - 1;
            const int fieldNo = MemoFieldNos[k];
            written = WriteMemo(fieldNo, dbf::WholeNumberOrZero(FieldBytes(fieldNo)), MemoTexts[k]);
            if (!written) break;
            MemoTexts.pop_back();
            MemoFieldNos[k] = 0;
        }
    }
    if (written) {
        std::string scrambled;
        const std::string_view image = RecordImage(*this, scrambled);
        written = WriteBytes(DataFile, DataRun, dbf::RecordOffset(Header, RecNo), image.data(), image.size());
    }
    if (written) {
        if (!Bulk) written = WriteHeader();
        else HeaderPending = true;
    }
    // Runs that failed to go out were reported when they did.
    if (!written && !BulkFailed) ReportError(texts.writing);
    return std::move(written.During(texts.stepWrite));
}

platform::Result dbTable::Post() {
    // An open table in bulk mode, no network mode (a record loop's case) needs no
    // opening for the call nor reopening after it.
    if (IsOpen && Bulk && !Settings.NetworkMode) return SendFullRuns(*this, PostRecord(*this), false);
    dbf::OpenForCall call(*this, true, NetworkOpenWaitMs);
    if (!call.Ok()) return call.Failure();
    platform::Result written = PostRecord(*this);
    if (Settings.NetworkMode && call.Opened()) written = platform::FirstFailure(std::move(written), ReopenForNetwork(*this));
    if (Bulk) written = SendFullRuns(*this, std::move(written), call.Opened());
    return written;
}

platform::Result dbTable::WriteHeader() {
    const platform::DateTimeParts today = platform::NowParts();
    Header.year = HeaderYearByte(today.year);
    Header.month = static_cast<std::uint8_t>(today.month);
    Header.day = static_cast<std::uint8_t>(today.day);
    return DataFile.WriteAt(0, &Header, sizeof Header).During(dbf::Texts().stepWriteHeader);
}

void dbTable::CutBackData(std::int64_t sizeBefore) {
    const std::int32_t count = dbf::RecordsInFile(sizeBefore, Header);
    const std::int64_t recordsEnd = dbf::RecordOffset(Header, std::int64_t{count} + 1);
    // As far as the disk lets it: the failure that called for it is the one reported.
    // Cutting frees space, so it works on a full disk too.
    if (const platform::Expected<std::int64_t> size = DataFile.Size(); !size || *size != sizeBefore)
        platform::Drop(DataFile.Truncate(sizeBefore), platform::Dropped::AfterFailure);
    // The byte after the last whole record was our end byte, which the failed
    // write may have overwritten.
    if (sizeBefore == recordsEnd + 1)
        platform::Drop(DataFile.WriteAt(recordsEnd, &EndOfFileMark, 1), platform::Dropped::AfterFailure);
    Header.SetRecordCount(count);
    platform::Drop(WriteHeader(), platform::Dropped::AfterFailure);
}

bool dbTable::IsDeleted() const { return Valid && RecordBuffer[0] == '*'; }

void dbTable::SetDeleted(bool deleted) {
    if (!Valid) return;
    RecordBuffer[0] = deleted ? '*' : ' ';
}

std::int32_t dbTable::RecordCount() {
    auto count = [this] {
        // A failed flush has dropped the runs; the count is then the file's. The
        // failure stays with the table, and its EndBulk and Close give it.
        platform::Drop(FlushBulk(), platform::Dropped::MetAgain);
        // A size that cannot be learnt leaves the count as the header has it.
        if (const platform::Expected<std::int64_t> size = DataFile.Size())
            Header.SetRecordCount(dbf::RecordsInFile(*size, Header));
    };
    if (Settings.NetworkMode && IsOpen) {
        if (ReopenForNetwork(*this)) count();
    } else {
        dbf::OpenForCall call(*this, false, 0);
        if (call.Ok()) count();
    }
    return Header.RecordCount();
}
