// Records: appending, positioning, reading, writing, the deletion mark, counting.
// The current record is the table's CurrentRecord (CurrentRecord.h).
#include <cstring>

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

// In bulk mode the count is known while the appended records wait in the run,
// which then ends with the last one's end byte.
bool AppendContinuesRun(const dbf::BulkWriter& bulk, const TableHeader& header) {
    const dbf::WriteBehind& run = bulk.DataRun();
    return bulk.On() && !run.Empty() && run.End() == dbf::RecordOffset(header, header.RecordCount() + 1) + 1 &&
           run.Size() < bulk.BufferSize();
}

// In bulk mode: the blank record and its end byte join the data run at the offset
// as record count + 1; false when the run does not take them (nothing changes then).
bool GatherBlankRecord(dbf::BulkWriter& bulk, TableHeader& header, std::int32_t count, std::int64_t offset,
                       std::string_view record) {
    const std::int64_t end = offset + static_cast<std::int64_t>(record.size());
    // An empty run takes any write, and the run was sent out unless the record continues it.
    if (!bulk.DataRun().Gather(offset, record.data(), record.size()) || !bulk.DataRun().Gather(end, &EndOfFileMark, 1))
        return false;
    header.SetRecordCount(count + 1);
    bulk.HeaderChanged();
    return true;
}

// Network mode: the table is closed and opened again around a call, so that
// others' changes are seen; the reopening decides whether the call can go on.
platform::Result ReopenForNetwork(dbTable& table) {
    platform::Result closed = table.Close();
    support::BusyWait(NetworkReopenWaitMs);
    return platform::FirstFailure(std::move(closed), table.Open());
}

}  // namespace

std::string_view dbTable::ImageToWrite(std::string& scrambled) const {
    const std::string_view image(record_.Bytes(), Header().RecordLength());
    const std::string& key = settings_.ScrambleKey;
    if (key.empty()) return image;
    scrambled = EncodeText(std::string(image), key);
    return scrambled;
}

// Puts a blank record and the end byte after the last whole record and makes it
// current. Record by record they go to the file at once, with the header; in bulk
// mode they join the data run.
platform::Result dbTable::AppendRecord() {
    TableHeader& header = binding_.Header();
    const bool continuesRun = AppendContinuesRun(bulk_, header);
    // The size the data file had, to cut back to after a failed write.
    std::int64_t size = 0;
    if (!continuesRun) {
        if (platform::Result sent = FlushBulk(); !sent) return sent;
        const platform::Expected<std::int64_t> measured = binding_.Data().Size();
        if (!measured) return measured.Status();
        size = *measured;
        header.SetRecordCount(dbf::RecordsInFile(size, header));
    }
    const std::int32_t count = header.RecordCount();
    BlankRecord();
    const std::int64_t offset = dbf::RecordOffset(header, std::int64_t{count} + 1);
    std::string scrambled;
    const std::string_view record = ImageToWrite(scrambled);
    const std::int64_t end = offset + static_cast<std::int64_t>(record.size());
    if (end + 1 > largestOffset_) return PastFormatLimit(binding_.Data());

    if (bulk_.On()) {
        if (!GatherBlankRecord(bulk_, header, count, offset, record)) return platform::Result::Failure(FileName(), {});
        // Read back, the record would be the blanks that the buffer holds already.
        record_.SetRecNo(count + 1);
        return {};
    }
    // One write: the record and its end byte reach the file together.
    std::string image(record);
    image += EndOfFileMark;
    platform::Result written = binding_.Data().WriteAt(offset, image.data(), image.size());
    if (written) {
        header.SetRecordCount(count + 1);
        written = WriteHeader();
    }
    if (!written) {
        CutBackData(size);
        return written;
    }
    record_.SetRecNo(count + 1);
    return ReadRecord();
}

// The record written and its index entry refreshed.
platform::Result dbTable::PostRecord() {
    platform::Result written = WriteRecord();
    if (written && index_.Kept() && index_.KeyLength() > 0) UpdateIndexEntry(true);
    return written;
}

// In bulk mode, after a record was posted: full runs go out. So do the runs of a
// table opened for this call only, which is closed again at once, so that their
// failure is this Post's. Gives the post's result with theirs.
platform::Result dbTable::SendFullRuns(platform::Result written, bool openedForCall) {
    if (written && (bulk_.AnyFull() || openedForCall)) written = FlushBulk();
    if (written && bulk_.Failed()) written = bulk_.Failure();
    return written;
}

void dbTable::BlankRecord() {
    if (!Valid()) return;
    record_.Blank(Header().RecordLength());
    memo_.DropWaiting();
}

std::optional<platform::Result> dbTable::AppendInRun(const char* image) {
    TableHeader& header = binding_.Header();
    if (!IsOpen() || settings_.NetworkMode || ReadOnly() || !settings_.ScrambleKey.empty() ||
        !AppendContinuesRun(bulk_, header))
        return std::nullopt;
    const std::int32_t count = header.RecordCount();
    const std::int64_t offset = dbf::RecordOffset(header, std::int64_t{count} + 1);
    const std::size_t length = header.RecordLength();
    if (offset + static_cast<std::int64_t>(length) + 1 > largestOffset_) return std::nullopt;
    if (!image) {
        BlankRecord();
        image = record_.Bytes();
    }
    if (GatherBlankRecord(bulk_, header, count, offset, std::string_view(image, length))) {
        record_.SetRecNo(count + 1);
        return platform::Result();
    }
    const dbf::TableTexts& texts = dbf::Texts();
    record_.SetRecNo(0);
    ReportError(texts.appending);
    return platform::Result::Failure(FileName(), {}).During(texts.stepAppend);
}

platform::Result dbTable::AppendBlank() {
    // The record loop's case, the same as the general way below without the results
    // it builds and passes on. Read back, the record would be the blanks that the
    // buffer holds already.
    if (std::optional<platform::Result> appended = AppendInRun(nullptr)) return std::move(*appended);
    const dbf::TableTexts& texts = dbf::Texts();
    dbf::OpenForCall call(*this, false, 0);
    if (!call.Ok()) return call.Failure();
    if (settings_.NetworkMode)
        if (platform::Result reopened = ReopenForNetwork(*this); !reopened) return reopened;
    if (ReadOnly()) return dbf::Refusal(texts.readOnlyData, OpenedReadOnlyBecause());

    // Until the new record is in place there is no current record, so a failed
    // append is never followed by a Post over the record before it.
    record_.SetRecNo(0);
    platform::Result appended = AppendRecord();
    if (!appended) {
        record_.SetRecNo(0);
        ReportError(texts.appending);
    }
    return std::move(appended.During(texts.stepAppend));
}

platform::Result dbTable::AppendImages(const char* images, std::int32_t count) {
    const std::size_t length = Header().RecordLength();
    for (std::int32_t i = 0; i < count; ++i) {
        const char* const image = images + length * static_cast<std::size_t>(i);
        // The record loop's case, as AppendBlank and Post take it, in one move:
        // nothing but the data run and the header's count changes for the record.
        if (!bulk_.Failed() && !(index_.Kept() && index_.KeyLength() > 0) && memo_.NoneWaiting())
            if (std::optional<platform::Result> appended = AppendInRun(image)) {
                if (!*appended) return std::move(*appended);
                // The current record is the last one appended, as after its Post.
                if (i + 1 == count) std::memcpy(record_.Bytes(), image, length);
                if (platform::Result sent = SendFullRuns({}, false); !sent) return sent;
                continue;
            }
        // Every other case record by record, as the setters' callers do.
        if (platform::Result appended = AppendBlank(); !appended) return appended;
        std::memcpy(RecordToFill(), image, length);
        if (platform::Result written = Post(); !written) return written;
    }
    return {};
}

platform::Result dbTable::ReadImage(std::int32_t recNo, char* image) {
    const dbf::TableTexts& texts = dbf::Texts();
    const TableHeader& header = Header();
    // What is read must be on disk.
    platform::Result read = FlushBulk();
    if (read && recNo < 1) read = platform::Result::Failure(FileName(), texts.recordOutOfRange);
    if (read) read = binding_.Data().ReadAt(dbf::RecordOffset(header, recNo), image, header.RecordLength());
    if (read) DecodeImages(image, 1, header.RecordLength(), settings_.ScrambleKey);
    if (!read) ReportError(texts.reading);
    return std::move(read.During(support::texts::StepReadRecord()));
}

platform::Result dbTable::ReadRecord() {
    platform::Result read = ReadImage(record_.RecNo(), record_.Bytes());
    memo_.DropWaiting();
    return read;
}

// Positioning on a record: the table opened for the call when it is closed, the
// number checked against the records, the progress shown; then `read` reads it.
template <class Read>
platform::Result dbTable::Position(std::int32_t recNo, Read read) {
    const dbf::TableTexts& texts = dbf::Texts();
    dbf::OpenForCall call(*this, true, NetworkOpenWaitMs);
    if (!call.Ok()) return call.Failure();
    const std::int32_t count = Header().RecordCount();
    if (recNo < 1 || recNo > count) {
        if (showMessage_) showMessage_(texts.recordOutOfRange);
        return platform::Result::Failure(FileName(), texts.recordOutOfRange).During(texts.stepGoTo);
    }
    return read();
}

platform::Result dbTable::GoTo(std::int32_t recNo) {
    return Position(recNo, [&] {
        record_.SetRecNo(recNo);
        ShowProgressAt(recNo);
        platform::Result read = ReadRecord();
        if (read && index_.Kept() && index_.KeyLength() > 0) UpdateIndexEntry(false);
        return read;
    });
}

platform::Result dbTable::ReadRecordInto(std::int32_t recNo, char* image) {
    return Position(recNo, [&] {
        ShowProgressAt(recNo);
        return ReadImage(recNo, image);
    });
}

void dbTable::ShowProgressAt(std::int32_t recNo) {
    record_.ShowProgressAt(recNo, Header().RecordCount(), settings_.ProgressIndicator);
}

platform::Result dbTable::WriteRecord() {
    // A record loop's common case: the record continues a run of bulk mode.
    const TableHeader& header = Header();
    const std::int32_t recNo = record_.RecNo();
    if (bulk_.On() && !bulk_.Failed() && !ReadOnly() && recNo >= 1 && (!header.HasMemo() || memo_.NoneWaiting()) &&
        settings_.ScrambleKey.empty() &&
        bulk_.DataRun().Gather(dbf::RecordOffset(header, recNo), record_.Bytes(), header.RecordLength())) {
        bulk_.HeaderChanged();
        return {};
    }
    const dbf::TableTexts& texts = dbf::Texts();
    if (ReadOnly()) return dbf::Refusal(texts.readOnlyData, OpenedReadOnlyBecause());
    // Records gathered in bulk mode were lost: the reason is that of the write that lost them.
    if (bulk_.On() && bulk_.Failed()) return bulk_.Failure();
    // No current record (none appended or made current, or the append failed).
    if (recNo < 1) return platform::Result::Failure(FileName(), texts.noCurrentRecord).During(texts.stepWrite);
    platform::Result written;
    if (header.HasMemo()) {
        // Last set first, as the texts wait.
        while (written && !memo_.NoneWaiting()) {
            const int fieldNo = memo_.LastFieldNo();
            written = WriteMemo(fieldNo, dbf::WholeNumberOrZero(FieldBytes(fieldNo)), memo_.LastText());
            if (!written) break;
            memo_.DropLast();
        }
    }
    if (written) {
        std::string scrambled;
        const std::string_view image = ImageToWrite(scrambled);
        written = WriteBytes(binding_.Data(), bulk_.DataRun(), dbf::RecordOffset(header, recNo), image.data(),
                             image.size());
    }
    if (written) {
        if (!bulk_.On()) written = WriteHeader();
        else bulk_.HeaderChanged();
    }
    // Runs that failed to go out were reported when they did.
    if (!written && !bulk_.Failed()) ReportError(texts.writing);
    return std::move(written.During(texts.stepWrite));
}

platform::Result dbTable::Post() {
    // An open table in bulk mode, no network mode (a record loop's case) needs no
    // opening for the call nor reopening after it.
    if (IsOpen() && bulk_.On() && !settings_.NetworkMode) return SendFullRuns(PostRecord(), false);
    dbf::OpenForCall call(*this, true, NetworkOpenWaitMs);
    if (!call.Ok()) return call.Failure();
    platform::Result written = PostRecord();
    if (settings_.NetworkMode && call.Opened()) written = platform::FirstFailure(std::move(written), ReopenForNetwork(*this));
    if (bulk_.On()) written = SendFullRuns(std::move(written), call.Opened());
    return written;
}

platform::Result dbTable::WriteHeader() {
    const platform::DateTimeParts today = platform::NowParts();
    TableHeader& header = binding_.Header();
    header.year = HeaderYearByte(today.year);
    header.month = static_cast<std::uint8_t>(today.month);
    header.day = static_cast<std::uint8_t>(today.day);
    return binding_.Data().WriteAt(0, &header, sizeof header).During(dbf::Texts().stepWriteHeader);
}

void dbTable::CutBackData(std::int64_t sizeBefore) {
    TableHeader& header = binding_.Header();
    dbf::TableFile& data = binding_.Data();
    const std::int32_t count = dbf::RecordsInFile(sizeBefore, header);
    const std::int64_t recordsEnd = dbf::RecordOffset(header, std::int64_t{count} + 1);
    // As far as the disk lets it: the failure that called for it is the one reported.
    // Cutting frees space, so it works on a full disk too.
    if (const platform::Expected<std::int64_t> size = data.Size(); !size || *size != sizeBefore)
        platform::Drop(data.Truncate(sizeBefore), platform::Dropped::AfterFailure);
    // The byte after the last whole record was our end byte, which the failed
    // write may have overwritten.
    if (sizeBefore == recordsEnd + 1)
        platform::Drop(data.WriteAt(recordsEnd, &EndOfFileMark, 1), platform::Dropped::AfterFailure);
    header.SetRecordCount(count);
    platform::Drop(WriteHeader(), platform::Dropped::AfterFailure);
}

bool dbTable::IsDeleted() const { return Valid() && record_.Deleted(); }

void dbTable::SetDeleted(bool deleted) {
    if (!Valid()) return;
    record_.MarkDeleted(deleted);
}

std::int32_t dbTable::RecordCount() {
    auto count = [this] {
        // A failed flush has dropped the runs; the count is then the file's. The
        // failure stays with the table, and its EndBulk and Close give it.
        platform::Drop(FlushBulk(), platform::Dropped::MetAgain);
        // A size that cannot be learnt leaves the count as the header has it.
        TableHeader& header = binding_.Header();
        if (const platform::Expected<std::int64_t> size = binding_.Data().Size())
            header.SetRecordCount(dbf::RecordsInFile(*size, header));
    };
    if (settings_.NetworkMode && IsOpen()) {
        if (ReopenForNetwork(*this)) count();
    } else {
        dbf::OpenForCall call(*this, false, 0);
        if (call.Ok()) count();
    }
    return Header().RecordCount();
}
