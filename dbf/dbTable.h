#pragma once
// A table of the new version: the data file (.DBF), its memo file (.dbt) where the
// version byte asks for one, and its own index file (.idx). Bound by Init, used
// through Open, Close and operations that give results. Texts are Windows-1250.
// An operation that can fail gives a platform::Result: the step, the file and the
// system's words for the call that failed (or what the table itself found wrong).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/EXBaseException.h"
#include "dbf/FieldDesc.h"
#include "dbf/FileMarks.h"
#include "dbf/IndexFileHeader.h"
#include "dbf/MemoFileHeader.h"
#include "dbf/FormatLimits.h"
#include "dbf/RecordPlacement.h"
#include "dbf/TableFile.h"
#include "dbf/TableHeader.h"
#include "dbf/WriteBehind.h"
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

constexpr int MaxKeyFields = 16;

// Field type codes.
enum FieldTypeCode { ftOther = 0, ftCharacter = 1, ftDate = 2, ftNumeric = 3, ftLogical = 4, ftMemo = 5 };

class dbTable {
public:
    dbTable();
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
    // True when the number names one of the fields; otherwise shows the invalid
    // field message through ShowMessage.
    bool HasField(int fieldNo) const;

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
    // PutFieldText on a field already checked.
    void PlaceFieldText(const FieldDesc& field, std::string_view text);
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

    // --- records
    void BlankRecord();
    // Appends a blank record and makes it current; on failure there is no current
    // record (RecNo 0).
    platform::Result AppendBlank();
    // A number outside the records fails with the out-of-range message, also shown
    // through ShowMessage.
    platform::Result GoTo(std::int32_t recNo);
    // The progress indicator's percent on reaching the record, as GoTo shows it
    // when ShowProgress is set.
    void ShowProgressAt(std::int32_t recNo);
    platform::Result ReadRecord();
    platform::Result WriteRecord();
    platform::Result Post();
    // Writes the header with today's date and the record count.
    platform::Result WriteHeader();
    // After a failed write that may have extended or overwritten the data file past
    // its whole records: cuts it back to the size it had, puts its end byte back and
    // writes the header with the count of whole records, as far as the disk lets it.
    // Cutting needs no space, so the header's count and the file's size agree
    // afterwards even on a full disk.
    void CutBackData(std::int64_t sizeBefore);
    bool IsDeleted() const;
    void SetDeleted(bool deleted);
    std::int32_t RecordCount();
    platform::Result Zap();

    // --- memo fields
    void SetMemoText(int fieldNo, std::string text);
    // Fails when the memo file cannot be written, or a place would lie beyond the
    // largest offset of the format; WriteRecord gives that failure as its own.
    platform::Result WriteMemo(int fieldNo, std::int32_t blockNo, const std::string& text);
    std::string ReadMemo(int fieldNo, std::int32_t blockNo);
    // The text waiting in MemoTexts for the field, nullptr when none waits.
    const std::string* WaitingMemoText(int fieldNo) const;
    // The memo file beside the data file.
    std::string MemoFileName() const;
    // Where WriteMemo gathers a memo's bytes for its one write; kept between memos
    // for its room.
    std::string MemoBytes;

    // --- index upkeep
    // Why the index file that Init found cannot be kept up: the system's failure
    // to read it. Success when it was read or there is none; whatever key a file
    // that could be read holds, the table keeps it up with the fields it names.
    const platform::Result& IndexReadFailure() const { return IndexUnreadable; }
    // Whether the table keeps an index whose key names no field that can be a key
    // (entries of the deletion mark alone; Reindex then leaves no index file).
    bool IndexWithoutKey() const { return HasIndex && KeyFields.Count == 0; }
    // Reads the whole index file into IndexData and the key expression from it.
    platform::Result ReadKeyExpr();
    void ParseKeyFields(const std::string& keyExpr);
    // The current record's key; RecordEntry gives it without allocating.
    std::string BuildKey() const;
    // The longest entry: the deletion mark and sixteen key fields of 255 bytes.
    static constexpr std::size_t MaxEntryLength = 1 + MaxKeyFields * 255;
    // The entry of a record image of this table: its deletion mark, then the key
    // (the bytes BuildKey gives for it in the record buffer), written to `entry`,
    // which has room for MaxEntryLength bytes. Gives the entry's length.
    std::size_t RecordEntry(const char* record, char* entry) const;
    // RebuildIndex reads the records in blocks of about this many bytes.
    static constexpr std::size_t RebuildBlockBytes = 256 * 1024;
    platform::Result ResetIndexFile();
    platform::Result RebuildIndex();
    platform::Result Reindex();
    // The current record's entry, refreshed after GoTo (toFile false: IndexData only)
    // and Post (toFile true: IndexData and the index file). Does nothing unless
    // HasIndex is set and KeyLength is above 0; failures are ignored.
    void UpdateIndexEntry(bool toFile);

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
    static constexpr std::size_t DefaultBulkBufferSize = 256 * 1024;
    void BeginBulk(std::size_t bulkBufferSize = DefaultBulkBufferSize);
    // Sends the runs out and ends the mode; fails when a write failed, now or
    // earlier in the mode (with the reason of that write).
    platform::Result EndBulk();
    // Sends the runs out; success when nothing waited or all of it was written.
    platform::Result FlushBulk();
    // Waits for the flushes beside the writes of every file; the first that failed.
    platform::Result SettleFlushes();
    // Writes bytes to one of the table's files, or in bulk mode gathers them in that
    // file's run (sending the runs out first when they do not continue it).
    platform::Result WriteBytes(dbf::TableFile& file, dbf::WriteBehind& run, std::int64_t pos, const void* data,
                                std::size_t n);
    // The failure of a file that would grow past LargestOffset.
    platform::Result PastFormatLimit(const platform::File& file) const;
    platform::Result PastFormatLimit(const dbf::TableFile& file) const { return PastFormatLimit(file.Handle()); }

    // --- state, in the order the table keeps it
    std::int32_t FieldCount = 0;
    std::int32_t RecNo = 0;
    std::array<std::int32_t, MaxFields> MemoFieldNos{};
    MemoFileHeader MemoHeader{};
    // Each file with the flush beside its writes (TableFile.h).
    dbf::TableFile DataFile;
    dbf::TableFile IndexFile;
    dbf::TableFile MemoFile;
    std::vector<std::uint8_t> IndexData;  // the whole index file in memory
    std::string KeyExpr;                  // at most 120 characters
    std::int32_t KeyLength = 0;
    struct {
        std::int32_t Count = 0;
        std::array<std::int32_t, MaxKeyFields> FieldNos{};
    } KeyFields;
    std::string IndexFileName;
    std::uint16_t OpenMode = SharedOpenMode;
    bool OpenedForCall = false;
    std::array<FieldDesc, MaxFields> Fields{};  // field i is Fields[i - 1]
    TableHeader Header{};
    std::int32_t ProgressPercent = 0;
    bool IsOpen = false;
    bool Valid = false;
    bool ShowErrorBox = false;
    bool LogErrors = false;
    bool ReadOnly = false;
    // Why the last Open gave read-only access to a table that was to be written:
    // the opening for writing that failed.
    platform::Result OpenedReadOnlyBecause;
    // Why the last Open left the memo or the index file closed, the table open
    // read-only without it: the opening for reading that failed.
    platform::Result OpenedWithoutBecause;
    bool HasIndex = false;
    platform::Result IndexUnreadable;  // why Init could not read the index file it found
    bool ShowProgress = false;
    std::string FileName;  // at most 255 characters
    std::array<char, MaxRecordLength> RecordBuffer{};
    std::vector<std::string> MemoTexts;

    std::int32_t NextFreeBlock() const;
    void SetNextFreeBlock(std::int32_t block);

    // Set before Init: the files are opened for reading only, even when they could be
    // written (a check or a trial run, which must change nothing).
    bool ReadOnlyBinding = false;
    // Numbers that did not fit their fields as given and were stored mended (fewer
    // decimals, or the '*' fill), since the table object was made.
    std::int64_t MendedNumbers = 0;

    // Size of the open index file as last learnt, -1 when it must be asked again.
    // Spares the entry upkeep of Post a size query per record.
    std::int64_t IndexFileSize = -1;

    dbTableSettings Settings;

    // The largest offset a file of the table may reach, as its format allows; a
    // test lowers it to meet the limit without a file of 2 GiB.
    std::int64_t LargestOffset = dbf::MaxFileOffset;

    // Where the table's messages to the user go (the invalid field, the record out
    // of range): the caller that decides what the user sees; empty, none is shown.
    std::function<void(const std::string& text)> ShowMessage;
    // Asked between the blocks of records that RebuildIndex reads: true ends the
    // rebuild there, failing with the stop as its reason. Empty: never.
    std::function<bool()> StopRequested;
    // Where ReportError's box goes, when ShowErrorBox asks for one.
    std::function<void(const std::string& line)> ShowError;

    // Bulk mode (see BeginBulk).
    bool Bulk = false;
    bool BulkFailed = false;
    // Why the runs could not go out: every later append, post and EndBulk gives it.
    platform::Result BulkFailure;
    std::size_t BulkBufferSize = DefaultBulkBufferSize;
    dbf::WriteBehind DataRun;
    dbf::WriteBehind MemoRun;
    dbf::WriteBehind IndexRun;
    // The header, and the memo file's next free block, changed since they went out.
    bool HeaderPending = false;
    bool MemoHeaderPending = false;
    // The memo file's size with its run, -1 when it must be asked; kept in bulk mode
    // only (record by record the file is asked, as another program may extend it).
    std::int64_t MemoFileSize = -1;
};
