// Records: appending, positioning, reading, writing, the deletion mark, counting.
#include "dbf/OpenForCall.h"
#include "dbf/NumberText.h"
#include "dbf/RecordPlacement.h"
#include "dbf/ShowMessage.h"
#include "dbf/Texts.h"
#include "dbf/FileMarks.h"
#include "dbf/dbTable.h"
#include "platform/Clock.h"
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
    const std::string& key = DbTableSettings().ScrambleKey;
    if (key.empty()) return image;
    scrambled = EncodeText(std::string(image), key);
    return scrambled;
}

// Puts a blank record and the end byte after the last whole record and makes it
// current. Record by record they go to the file at once, with the header; in bulk
// mode they join the data run.
bool AppendRecord(dbTable& table) {
    TableHeader& header = table.Header;
    // In bulk mode the count is known while the appended records wait in the run,
    // which then ends with the last one's end byte.
    const bool continuesRun = table.Bulk && !table.DataRun.Empty() &&
                              table.DataRun.End() == dbf::RecordOffset(header, header.RecordCount() + 1) + 1 &&
                              table.DataRun.Size() < table.BulkBufferSize;
    std::int64_t size = -1;
    if (!continuesRun) {
        if (!table.FlushBulk()) return false;
        size = table.DataFile.Size();
        if (size < 0) return false;
        header.SetRecordCount(dbf::RecordsInFile(size, header));
    }
    const std::int32_t count = header.RecordCount();
    table.BlankRecord();
    const std::int64_t offset = dbf::RecordOffset(header, std::int64_t{count} + 1);
    std::string scrambled;
    const std::string_view record = RecordImage(table, scrambled);
    const std::int64_t end = offset + static_cast<std::int64_t>(record.size());
    if (end + 1 > dbf::MaxFileOffset) return false;

    if (table.Bulk) {
        if (!table.DataRun.Gather(offset, record.data(), record.size()) ||
            !table.DataRun.Gather(end, &EndOfFileMark, 1))
            return false;
        header.SetRecordCount(count + 1);
        table.HeaderPending = true;
        // Read back, the record would be the blanks that the buffer holds already.
        table.RecNo = count + 1;
        return true;
    }
    // One write: the record and its end byte reach the file together.
    std::string image(record);
    image += EndOfFileMark;
    bool written = table.DataFile.WriteAt(offset, image.data(), image.size());
    if (written) {
        header.SetRecordCount(count + 1);
        written = table.PutHeader();
    }
    if (!written) {
        table.CutBackData(size);
        return false;
    }
    table.RecNo = count + 1;
    return table.ReadRecord();
}

void ReopenForNetwork(dbTable& table) {
    table.Close();
    support::BusyWait(NetworkReopenWaitMs);
    table.Open();
}

}  // namespace

void dbTable::BlankRecord() {
    if (!Valid) return;
    // The record's own bytes: nothing reads the buffer past its length.
    const auto length = std::min<std::size_t>(static_cast<std::size_t>(Header.RecordLength()), RecordBuffer.size());
    std::fill_n(RecordBuffer.begin(), length, ' ');
    DropMemoTexts(*this);
}

void dbTable::AppendBlank() {
    dbf::OpenForCall call(*this, false, 0);
    if (!call.Ok()) return;
    if (DbTableSettings().NetworkMode) {
        ReopenForNetwork(*this);
        if (!IsOpen) return;
    }
    if (ReadOnly) throw EXBaseException(dbf::Texts().readOnlyData);

    // Until the new record is in place there is no current record, so a failed
    // append is never followed by a Post over the record before it.
    RecNo = 0;
    if (!AppendRecord(*this)) ReportError(dbf::Texts().appending);
}

bool dbTable::ReadRecord() {
    // What is read must be on disk.
    FlushBulk();
    bool read = RecNo >= 1 &&
                DataFile.ReadAt(dbf::RecordOffset(Header, RecNo), RecordBuffer.data(), Header.RecordLength());
    const std::string& key = DbTableSettings().ScrambleKey;
    if (read && !key.empty()) {
        const std::string plain = DecodeText(std::string(RecordBuffer.data(), Header.RecordLength()), key);
        std::copy(plain.begin(), plain.end(), RecordBuffer.begin());
    }
    DropMemoTexts(*this);
    if (!read) ReportError(dbf::Texts().reading);
    return read;
}

bool dbTable::GoTo(std::int32_t recNo) {
    dbf::OpenForCall call(*this, true, NetworkOpenWaitMs);
    if (!call.Ok()) return false;
    const std::int32_t count = Header.RecordCount();
    if (recNo < 1 || recNo > count) {
        dbf::ShowMessage(dbf::Texts().recordOutOfRange);
        return false;
    }
    RecNo = recNo;
    if (ShowProgress && count != 0) {
        const auto percent = static_cast<std::int32_t>((std::int64_t{recNo} * 200 + count) / (std::int64_t{count} * 2));
        const auto& indicator = DbTableSettings().ProgressIndicator;
        if (percent != ProgressPercent && !OpenedForCall && indicator) indicator(percent);
        ProgressPercent = percent;
    }
    const bool read = ReadRecord();
    if (read && HasIndex && KeyLength > 0) UpdateIndexEntry(false);
    return read;
}

bool dbTable::WriteRecord() {
    if (ReadOnly) throw EXBaseException(dbf::Texts().readOnlyData);
    // No current record (none appended or made current, or the append failed), or
    // records gathered in bulk mode were lost.
    if (RecNo < 1 || (Bulk && BulkFailed)) return false;
    try {
        if (Header.HasMemo()) {
            // Last set first, as the texts wait.
            while (!MemoTexts.empty()) {
                const std::size_t k = MemoTexts.size() - 1;
                const int fieldNo = MemoFieldNos[k];
                WriteMemo(fieldNo, dbf::WholeNumberOrZero(FieldBytes(fieldNo)), MemoTexts[k]);
                MemoTexts.pop_back();
                MemoFieldNos[k] = 0;
            }
        }
        std::string scrambled;
        const std::string_view image = RecordImage(*this, scrambled);
        if (WriteBytes(DataFile, DataRun, dbf::RecordOffset(Header, RecNo), image.data(), image.size())) {
            if (Bulk)
                HeaderPending = true;
            else
                WriteHeader();
            return true;
        }
    } catch (const platform::FileError&) {
    }
    // Runs that failed to go out were reported when they did.
    if (!BulkFailed) ReportError(dbf::Texts().writing);
    return false;
}

bool dbTable::Post() {
    dbf::OpenForCall call(*this, true, NetworkOpenWaitMs);
    if (!call.Ok()) return false;
    bool written = WriteRecord();
    if (written && HasIndex && KeyLength > 0) UpdateIndexEntry(true);
    if (DbTableSettings().NetworkMode && call.Opened()) ReopenForNetwork(*this);
    if (Bulk) {
        // A table opened for this call only is closed again at once: its runs go out now,
        // so that their failure is this Post's.
        const bool full = DataRun.Size() >= BulkBufferSize || MemoRun.Size() >= BulkBufferSize ||
                          IndexRun.Size() >= BulkBufferSize;
        if (full || call.Opened()) FlushBulk();
        written = written && !BulkFailed;
    }
    return written;
}

bool dbTable::PutHeader() {
    const platform::DateTimeParts today = platform::NowParts();
    Header.year = HeaderYearByte(today.year);
    Header.month = static_cast<std::uint8_t>(today.month);
    Header.day = static_cast<std::uint8_t>(today.day);
    return DataFile.WriteAt(0, &Header, sizeof Header);
}

void dbTable::WriteHeader() {
    if (!PutHeader()) throw platform::FileError(dbf::Texts().headerWriteFailed + FileName);
}

void dbTable::CutBackData(std::int64_t sizeBefore) {
    const std::int32_t count = dbf::RecordsInFile(sizeBefore, Header);
    const std::int64_t recordsEnd = dbf::RecordOffset(Header, std::int64_t{count} + 1);
    // Cutting frees space, so it works on a full disk too.
    if (DataFile.Size() != sizeBefore) DataFile.Truncate(sizeBefore);
    // The byte after the last whole record was our end byte, which the failed
    // write may have overwritten.
    if (sizeBefore == recordsEnd + 1) DataFile.WriteAt(recordsEnd, &EndOfFileMark, 1);
    Header.SetRecordCount(count);
    PutHeader();
}

bool dbTable::IsDeleted() const { return Valid && RecordBuffer[0] == '*'; }

void dbTable::SetDeleted(bool deleted) {
    if (!Valid) return;
    RecordBuffer[0] = deleted ? '*' : ' ';
}

std::int32_t dbTable::RecordCount() {
    auto count = [this] {
        FlushBulk();
        const std::int64_t size = DataFile.Size();
        if (size >= 0) Header.SetRecordCount(dbf::RecordsInFile(size, Header));
    };
    if (DbTableSettings().NetworkMode && IsOpen) {
        ReopenForNetwork(*this);
        if (IsOpen) count();
    } else {
        dbf::OpenForCall call(*this, false, 0);
        if (call.Ok()) count();
    }
    return Header.RecordCount();
}
