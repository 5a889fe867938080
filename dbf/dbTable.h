#pragma once
// A table of the new version: the data file (.DBF), its memo file (.dbt) where the
// version byte asks for one, and its own index file (.idx). Bound by Init, used
// through Open, Close and operations that give results. Texts are Windows-1250.
// An operation that can fail gives a platform::Result: the step, the file and the
// system's words for the call that failed (or what the table itself found wrong).
//
// Its state is private, one part per concern, each kept in a file of its own: what
// Init binds (the files, the header and how they are open: dbTableOpen.cpp), the
// current record (dbTableRecords.cpp, fields in dbTableFields.cpp), the memo texts
// (dbTableMemo.cpp), the index (dbTableIndex.cpp) and bulk mode (dbTableBulk.cpp).
// Callers read the table's properties through the accessors below.
#include <array>
#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/BulkWriter.h"
#include "dbf/CurrentRecord.h"
#include "dbf/FieldDesc.h"
#include "dbf/FileMarks.h"
#include "dbf/FormatLimits.h"
#include "dbf/IndexFileHeader.h"
#include "dbf/MemoStore.h"
#include "dbf/RecordPlacement.h"
#include "dbf/TableBinding.h"
#include "dbf/TableHeader.h"
#include "dbf/TableIndex.h"
#include "platform/File.h"
#include "platform/Result.h"

// The table's settings. The program keeps the start values; a caller that wants
// others (a test, a check of scrambled tables) sets them on the table before Init.
struct dbTableSettings {
    bool ReportErrors = false;
    bool ErrorBoxDefault = false;
    bool ErrorLogDefault = true;
    std::string ErrorLogFile;
    bool NetworkMode = false;
    std::function<void(int percent)> ProgressIndicator;  // empty: none
    std::string ScrambleKey;                             // empty: texts pass unchanged
};

// Value scrambling of record images and memo texts with the module's key.
std::string EncodeText(const std::string& text, const std::string& key);
std::string DecodeText(const std::string& text, const std::string& key);
// Decodes `count` record images of `length` bytes each in place, each one as
// DecodeText decodes it.
void DecodeImages(char* images, std::size_t count, std::size_t length, const std::string& key);

namespace dbf {
class OpenForCall;
}
// What the table's own tests see inside it (tests/dbf/TableProbe.h).
struct dbTableProbe;

class dbTable {
public:
    dbTable() = default;
    // Sends out what bulk mode still holds, as record by record it would be on disk.
    ~dbTable();
    dbTable(const dbTable&) = delete;
    dbTable& operator=(const dbTable&) = delete;

    // --- binding, opening, sharing
    // Binds the table and reads its structure; closed afterwards. A failure when
    // the data file cannot be opened or its header cannot be used (Valid false),
    // or when the path is longer than FileName holds (PathFits).
    platform::Result Init(const std::string& path, bool createIndex);
    // The longest path FileName holds.
    static constexpr std::size_t MaxFileNameLength = 255;
    // A failure, saying so, for a path longer than that: cut, it would name
    // another file. Asked before anything is made for the table.
    static platform::Result PathFits(const std::string& path);
    platform::Result Open();
    platform::Result Close();
    platform::Result SetExclusive(bool exclusive);
    // False when the header or a field descriptor cannot be read, or the header
    // declares a structure the table cannot hold (more than 128 fields, a record of
    // 0 or 1 or above 4000 bytes, or shorter than the deletion mark and its fields);
    // Open refuses it.
    bool ReadHeader();
    // The same, giving why the header cannot be used.
    platform::Result ReadTableHeader();
    void ReportError(const std::string& operation);
    std::string FieldErrorText(const std::string& fieldName) const;

    // --- field access
    int FieldNo(const std::string& name) const;
    std::string FieldName(int fieldNo) const;
    int FieldType(int fieldNo) const;
    std::string GetFieldRaw(int fieldNo) const;
    // The field's bytes in the record buffer, valid until the buffer changes; empty
    // when the table or the field is not valid (which GetFieldRaw reports).
    std::string_view FieldBytes(int fieldNo) const;
    std::string GetFieldStr(int fieldNo);
    void PutFieldText(int fieldNo, std::string_view text);
    void SetFieldStrNo(int fieldNo, std::string_view text);
    void SetFieldStr(const std::string& name, const std::string& text);
    void SetFieldInt(const std::string& name, std::int32_t value);
    void SetFieldFloat(const std::string& name, long double value);
    void SetFieldDate(const std::string& name, double dateTime);
    void SetFieldBool(const std::string& name, bool value);
    // The same by field number, for callers that looked the numbers up once.
    void SetFieldIntNo(int fieldNo, std::int32_t value);
    void SetFieldFloatNo(int fieldNo, long double value);
    void SetFieldDateNo(int fieldNo, double dateTime);
    void SetFieldBoolNo(int fieldNo, bool value);
    // The descriptor of a field of a valid table; nullptr for a number that names
    // none, or while the table is not valid (nothing is shown).
    const FieldDesc* Field(int fieldNo) const;
    // For a caller that writes whole fields into the current record itself, exactly
    // as the setters would write them (a conversion's field copies): the record's
    // bytes, as many as the header's record length. The numbers it had to mend to
    // fit their fields it counts with CountMended.
    char* RecordToFill() { return record_.Bytes(); }
    void CountMended(std::int64_t numbers) { record_.CountMended(numbers); }

    // --- records
    void BlankRecord();
    // Appends a blank record and makes it current; on failure there is no current
    // record (RecNo 0). AppendBlank, WriteRecord and Post refuse read-only data
    // before they write anything (Refusal.h).
    platform::Result AppendBlank();
    // Appends `count` records made whole beforehand (a conversion's images, each of
    // the header's record length), with the same bytes and results as AppendBlank,
    // the image copied into the record and Post for each; the last is then current.
    platform::Result AppendImages(const char* images, std::int32_t count);
    // A number outside the records fails with the out-of-range message, also shown
    // through ShowMessage.
    platform::Result GoTo(std::int32_t recNo);
    platform::Result ReadRecord();
    platform::Result WriteRecord();
    platform::Result Post();
    // Writes the header with today's date and the record count.
    platform::Result WriteHeader();
    bool IsDeleted() const;
    void SetDeleted(bool deleted);
    std::int32_t RecordCount();
    // Empties the table; refused when its files cannot be had exclusively.
    platform::Result Zap();

    // --- memo fields
    void SetMemoText(int fieldNo, std::string text);
    // Fails when the memo file cannot be written, or a place would lie beyond the
    // largest offset of the format; WriteRecord gives that failure as its own.
    platform::Result WriteMemo(int fieldNo, std::int32_t blockNo, const std::string& text);
    std::string ReadMemo(int fieldNo, std::int32_t blockNo);
    // The text waiting in MemoTexts for the field, nullptr when none waits.
    const std::string* WaitingMemoText(int fieldNo) const { return memo_.Waiting(fieldNo); }
    // The memo file beside the data file.
    std::string MemoFileName() const { return binding_.MemoFileName(); }

    // --- index upkeep
    // Why the index file that Init found cannot be kept up: the system's failure
    // to read it. Success when it was read or there is none; whatever key a file
    // that could be read holds, the table keeps it up with the fields it names.
    const platform::Result& IndexReadFailure() const { return index_.ReadFailure(); }
    // Whether the table keeps an index whose key names no field that can be a key
    // (entries of the deletion mark alone; Reindex then leaves no index file).
    bool IndexWithoutKey() const { return index_.Kept() && index_.KeyFields().Count == 0; }
    // Reads the whole index file into IndexData and the key expression from it.
    platform::Result ReadKeyExpr();
    void ParseKeyFields(const std::string& keyExpr);
    // The current record's key; RecordEntry gives it without allocating.
    std::string BuildKey() const;
    static constexpr std::size_t MaxEntryLength = dbf::TableIndex::MaxEntryLength;
    // The entry of a record image of this table: its deletion mark, then the key
    // (the bytes BuildKey gives for it in the record buffer), written to `entry`,
    // which has room for MaxEntryLength bytes. Gives the entry's length.
    std::size_t RecordEntry(const char* record, char* entry) const;
    // RebuildIndex reads the records in blocks of about this many bytes.
    static constexpr std::size_t RebuildBlockBytes = dbf::TableIndex::RebuildBlockBytes;
    platform::Result ResetIndexFile();
    platform::Result RebuildIndex();
    platform::Result Reindex();

    // --- bulk mode, for the converters' record loops
    // While it is on, appended records, memo texts and index entries gather in
    // memory, one run per file of at most about bulkBufferSize bytes, and go out in
    // large positioned writes, each followed by the header: when a run is full,
    // before anything is read back from the files, at Close and at EndBulk. The
    // files then hold the same bytes as record by record. It assumes that nobody
    // else writes the table meanwhile. A write that fails while runs go out is
    // reported as a failed Post ("zápisu"); the operation that sent them fails with
    // that write's reason (Post, Close, EndBulk; an AppendBlank leaves no current
    // record), and every append and post after it fails so until EndBulk, which
    // gives the failure too.
    static constexpr std::size_t DefaultBulkBufferSize = dbf::BulkWriter::DefaultBufferSize;
    void BeginBulk(std::size_t bulkBufferSize = DefaultBulkBufferSize);
    // Sends the runs out and ends the mode; fails when a write failed, now or
    // earlier in the mode (with the reason of that write).
    platform::Result EndBulk();

    // --- the table's properties, as its operations keep them
    std::int32_t FieldCount() const { return binding_.Layout().fieldCount; }
    std::int32_t RecNo() const { return record_.RecNo(); }
    // Its record count is the table's current record count.
    const TableHeader& Header() const { return binding_.Header(); }
    // Field i is Fields()[i - 1].
    const std::array<FieldDesc, MaxFields>& Fields() const { return binding_.Layout().fields; }
    const std::string& FileName() const { return binding_.FileName(); }
    const std::string& IndexFileName() const { return index_.FileName(); }
    // The sharing the files are opened with: SharedOpenMode or ExclusiveOpenMode.
    std::uint16_t OpenMode() const { return binding_.OpenMode(); }
    bool OpenedForCall() const { return record_.OpenedForCall(); }
    std::int32_t ProgressPercent() const { return record_.ProgressPercent(); }
    bool IsOpen() const { return binding_.IsOpen(); }
    // The table could be opened when it was bound.
    bool Valid() const { return binding_.Valid(); }
    bool ReadOnly() const { return binding_.ReadOnly(); }
    // Why the last Open gave read-only access to a table that was to be written:
    // the opening for writing that failed.
    const platform::Result& OpenedReadOnlyBecause() const { return binding_.OpenedReadOnlyBecause(); }
    // Why the last Open left the memo or the index file closed, the table open
    // read-only without it: the opening for reading that failed.
    const platform::Result& OpenedWithoutBecause() const { return binding_.OpenedWithoutBecause(); }
    bool HasIndex() const { return index_.Kept(); }
    bool ShowProgress() const { return record_.ShowsProgress(); }
    // The whole index file in memory.
    const std::vector<std::uint8_t>& IndexData() const { return index_.Data(); }
    // At most 120 characters.
    const std::string& KeyExpr() const { return index_.KeyExpr(); }
    std::int32_t KeyLength() const { return index_.KeyLength(); }
    const KeyFieldList& KeyFields() const { return index_.KeyFields(); }
    const std::array<char, MaxRecordLength>& RecordBuffer() const { return record_.Buffer(); }
    // Memo texts set since the record was read, not yet written.
    const std::vector<std::string>& MemoTexts() const { return memo_.Texts(); }
    // Numbers that did not fit their fields as given and were stored mended (fewer
    // decimals, or the '*' fill), since the table object was made.
    std::int64_t MendedNumbers() const { return record_.Mended(); }
    // The open files, to be read only: a check that reads them itself.
    const platform::File& DataFile() const { return binding_.Data().Handle(); }
    const platform::File& MemoFile() const { return binding_.Memo().Handle(); }
    const platform::File& IndexFile() const { return binding_.Index().Handle(); }

    // --- settings (set before Init) and where the table turns to its caller
    dbTableSettings& Settings() { return settings_; }
    const dbTableSettings& Settings() const { return settings_; }
    // The files are opened for reading only, even when they could be written (a
    // check or a trial run, which must change nothing).
    void SetReadOnlyBinding(bool readOnly) { binding_.SetReadOnlyBinding(readOnly); }
    // GoTo passes its position to the settings' progress indicator (Init clears it).
    void SetShowProgress(bool show) { record_.SetShowProgress(show); }
    // The largest offset a file of the table may reach, as its format allows; a
    // test lowers it to meet the limit without a file of 2 GiB.
    void SetLargestOffset(std::int64_t offset) { largestOffset_ = offset; }
    // Where the table's messages to the user go (the invalid field, the record out
    // of range): the caller that decides what the user sees; empty, none is shown.
    void SetShowMessage(std::function<void(const std::string& text)> show) { showMessage_ = std::move(show); }
    // Where ReportError's box goes, when ShowErrorBox asks for one.
    void SetShowError(std::function<void(const std::string& line)> show) { showError_ = std::move(show); }
    // Asked between the blocks of records that RebuildIndex reads: true ends the
    // rebuild there, failing with the stop as its reason. Empty: never.
    void SetStopRequested(std::function<bool()> stop) { stopRequested_ = std::move(stop); }

private:
    friend class dbf::OpenForCall;
    friend struct dbTableProbe;

    // True when the number names one of the fields; otherwise shows the invalid
    // field message through ShowMessage.
    bool HasField(int fieldNo) const;
    // PutFieldText on a field already checked.
    void PlaceFieldText(const FieldDesc& field, std::string_view text);
    // The progress indicator's percent on reaching the record, as GoTo shows it
    // when ShowProgress is set.
    void ShowProgressAt(std::int32_t recNo);
    // Positioning on a record without making it current: what GoTo does up to its
    // read, which goes to `image` (a record of the header's length). RebuildIndex
    // reads so the records that its blocks did not bring whole.
    platform::Result ReadRecordInto(std::int32_t recNo, char* image);
    // ReadRecord's read of record recNo into `image`, with its report.
    platform::Result ReadImage(std::int32_t recNo, char* image);
    // The record image as it goes to the file: the record buffer itself, or its
    // scrambled copy kept in `scrambled`.
    std::string_view ImageToWrite(std::string& scrambled) const;
    // Positioning on record recNo as GoTo does it, `read` doing the reading.
    template <class Read>
    platform::Result Position(std::int32_t recNo, Read read);
    // AppendBlank's work once the table is open for writing.
    platform::Result AppendRecord();
    // A record loop's append: an open table in bulk mode, no network mode, no
    // scrambling, the record continuing the data run within the format's limit. The
    // record (the blank one when image is null) and its end byte join the data run
    // and the record becomes current; none when that case does not hold (nothing
    // changes then).
    std::optional<platform::Result> AppendInRun(const char* image);
    // Post's work: the record written and its index entry refreshed.
    platform::Result PostRecord();
    // In bulk mode, after a record was posted: full runs go out, and so do those of
    // a table opened for this call. Gives the post's result with theirs.
    platform::Result SendFullRuns(platform::Result written, bool openedForCall);
    // After a failed write that may have extended or overwritten the data file past
    // its whole records: cuts it back to the size it had, puts its end byte back and
    // writes the header with the count of whole records, as far as the disk lets it.
    // Cutting needs no space, so the header's count and the file's size agree
    // afterwards even on a full disk.
    void CutBackData(std::int64_t sizeBefore);
    // The current record's entry, refreshed after GoTo (toFile false: IndexData only)
    // and Post (toFile true: IndexData and the index file). Does nothing unless
    // HasIndex is set and KeyLength is above 0; failures are ignored.
    void UpdateIndexEntry(bool toFile);
    // Sends the runs of bulk mode out; success when nothing waited or all of it was
    // written.
    platform::Result FlushBulk();
    // Waits for the flushes beside the writes of every file; the first that failed.
    platform::Result SettleFlushes();
    // Writes bytes to one of the table's files, or in bulk mode gathers them in that
    // file's run (sending the runs out first when they do not continue it).
    platform::Result WriteBytes(dbf::TableFile& file, dbf::WriteBehind& run, std::int64_t pos, const void* data,
                                std::size_t n);
    // The failure of a file that would grow past the largest offset.
    platform::Result PastFormatLimit(const dbf::TableFile& file) const {
        return dbf::PastFormatLimit(file.Path(), largestOffset_);
    }
    // A memo's bytes written at pos, or gathered in the memo run.
    platform::Result WriteMemoBytes(std::int64_t pos, std::string_view bytes);

    // The parts of the table's state, each with the file that keeps it.
    dbf::TableBinding binding_;
    dbf::CurrentRecord record_;
    dbf::MemoStore memo_;
    dbf::TableIndex index_;
    dbf::BulkWriter bulk_;

    dbTableSettings settings_;
    // ReportError's box and log line, from the settings' defaults at Init.
    bool showErrorBox_ = false;
    bool logErrors_ = false;
    std::int64_t largestOffset_ = dbf::MaxFileOffset;
    std::function<void(const std::string& text)> showMessage_;
    std::function<void(const std::string& line)> showError_;
    std::function<bool()> stopRequested_;
};
