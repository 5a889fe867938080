// Binding, opening, closing and sharing of a table; header reading; error report.
#include <algorithm>

#include "dbf/FileMarks.h"
#include "dbf/RecordPlacement.h"
#include "support/FileNames.h"
#include "dbf/Texts.h"
#include "dbf/dbTable.h"
#include "platform/Encoding.h"
#include "platform/Ui.h"
#include "support/Files.h"
#include "support/TableErrorLine.h"
#include "support/Trim.h"

namespace {

constexpr std::size_t MaxFileNameLength = 255;

platform::Share ShareOf(std::uint16_t openMode) {
    return openMode == 0 ? platform::Share::Exclusive : platform::Share::DenyNone;
}

}  // namespace

dbTable::dbTable() { RecordBuffer.fill(' '); }

bool dbTable::Init(const std::string& path, bool createIndex) {
    // Binding anew must not keep the former table's files.
    if (IsOpen) Close();
    const dbTableSettings& settings = DbTableSettings();
    FileName = path.substr(0, MaxFileNameLength);
    ShowErrorBox = settings.ErrorBoxDefault;
    LogErrors = settings.ErrorLogDefault;
    ReadOnly = false;
    ShowProgress = false;
    ProgressPercent = 0;
    KeyLength = 0;
    KeyFields.Count = 0;
    KeyExpr.clear();
    OpenMode = SharedOpenMode;
    Valid = false;
    HasIndex = false;
    // A table bound anew has no current record: a Post before the next append or
    // GoTo must not write the former table's record into this one.
    RecNo = 0;
    if (support::Trim(path).empty()) return false;

    IndexData.clear();
    IndexUnreadable = false;
    IndexFileName = support::ChangeExtension(path, ".idx");
    HasIndex = createIndex || platform::FileExists(IndexFileName);

    Valid = Open();
    MemoTexts.clear();
    MemoFieldNos.fill(0);
    HasIndex = HasIndex && Valid;

    if (HasIndex && platform::FileExists(IndexFileName)) {
        if (ReadKeyExpr()) {
            ParseKeyFields(KeyExpr);
            KeyLength = 1;
            for (std::int32_t k = 0; k < KeyFields.Count; ++k) KeyLength += Fields[KeyFields.FieldNos[k] - 1].length;
        } else {
            HasIndex = false;
            IndexUnreadable = true;
        }
    }
    Close();
    return Valid;
}

bool dbTable::Open() {
    if (IsOpen) return false;
    const dbf::TableTexts& texts = dbf::Texts();
    MemoFileSize = -1;
    const platform::Share share = ShareOf(OpenMode);
    const std::string memoFileName = MemoFileName();

    auto openIndexFile = [&](platform::Access access) {
        if (!platform::FileExists(IndexFileName) && !platform::CreateEmptyFileAt(IndexFileName)) return false;
        IndexFileSize = -1;
        return IndexFile.Open(IndexFileName, access, share);
    };
    // A header the table cannot hold leaves the table closed: the data file decides.
    auto refuse = [&] {
        DataFile.Close();
        IsOpen = false;
        ReportError(texts.opening);
        return false;
    };

    if (!ReadOnlyBinding && DataFile.Open(FileName, platform::Access::ReadWrite, share)) {
        IsOpen = true;
        ReadOnly = false;
        if (!ReadHeader()) return refuse();
        bool complete = !Header.HasMemo() || MemoFile.Open(memoFileName, platform::Access::ReadWrite, share);
        complete = complete && (!HasIndex || openIndexFile(platform::Access::ReadWrite));
        if (complete) return true;
        DataFile.Close();
        MemoFile.Close();
        IndexFile.Close();
        IsOpen = false;
    }

    if (!DataFile.Open(FileName, platform::Access::Read, share)) {
        ReportError(texts.opening);
        return false;
    }
    IsOpen = true;
    ReadOnly = true;
    if (!ReadHeader()) return refuse();
    bool complete = true;
    // Reading the memo texts never needs more than shared access.
    if (Header.HasMemo() && !MemoFile.Open(memoFileName, platform::Access::Read, platform::Share::DenyNone))
        complete = false;
    if (HasIndex && !openIndexFile(platform::Access::Read)) complete = false;
    if (!complete) ReportError(texts.opening);
    return true;
}

bool dbTable::Close() {
    if (!IsOpen) return true;
    // Runs that cannot go out make the closing fail: what was posted is not on disk.
    const bool sent = !Bulk || BulkFailed || FlushBulk();
    bool closed = DataFile.Close();
    if (MemoFile.IsOpen()) closed = MemoFile.Close() && closed;
    IsOpen = false;
    const dbTableSettings& settings = DbTableSettings();
    if (ShowProgress && settings.ProgressIndicator) settings.ProgressIndicator(0);
    if (IndexFile.IsOpen()) closed = IndexFile.Close() && closed;
    if (!closed) ReportError(dbf::Texts().closing);
    return closed && sent;
}

bool dbTable::SetExclusive(bool exclusive) {
    if (IsOpen && !Close()) return false;
    OpenMode = exclusive ? ExclusiveOpenMode : SharedOpenMode;
    const bool opened = Open();
    Close();
    return opened;
}

bool dbTable::ReadHeader() {
    Header = TableHeader{};
    Fields.fill(FieldDesc{});
    FieldCount = 0;

    bool read = DataFile.ReadAt(0, &Header, sizeof Header);
    const int headerLength = Header.HeaderLength();
    const int recordLength = Header.RecordLength();
    const int declaredFields = std::max(0, (headerLength - 33) / 32);
    // Records inside the header would overwrite it; the buffers hold no more than
    // MaxFields fields and MaxRecordLength bytes. A record of the deletion mark alone
    // holds nothing, and the end byte behind the last one would count as a record.
    bool usable = read && headerLength >= static_cast<int>(sizeof Header) && recordLength > 1 &&
                  recordLength <= MaxRecordLength && declaredFields <= MaxFields;

    if (usable) {
        const std::int64_t size = DataFile.Size();
        read = size >= 0;
        Header.SetRecordCount(dbf::RecordsInFile(size, Header));
        FieldCount = declaredFields;
        std::int32_t position = 2;
        for (std::int32_t i = 1; i <= FieldCount; ++i) {
            FieldDesc& field = Fields[i - 1];
            if (read) read = DataFile.ReadAt(32 * static_cast<std::int64_t>(i), &field, sizeof field);
            if (!read) field = FieldDesc{};
            field.SetPosition(position);
            position += field.length;
        }
        // Fields are placed by the running sum of their lengths and records are cut
        // by the header's record length: a record shorter than its fields would drop
        // what is posted into them, and a table whose descriptors are cut off would
        // be written with fields it does not have.
        if (!read || position - 1 > recordLength) usable = false;
    }
    if (!usable) {
        FieldCount = 0;
        Header.SetRecordCount(0);
    }
    if (!read || !usable) ReportError(dbf::Texts().readingHeader);
    return usable;
}

void dbTable::ReportError(const std::string& operation) {
    const dbTableSettings& settings = DbTableSettings();
    if (!settings.ReportErrors) return;
    const std::string line = support::TableErrorLine(operation, FileName);
    if (ShowErrorBox && platform::Ui().errorBox) platform::Ui().errorBox(line);
    if (LogErrors && !settings.ErrorLogFile.empty()) support::AppendLine(line, settings.ErrorLogFile);
}

std::string dbTable::FieldErrorText(const std::string& fieldName) const {
    const dbf::TableTexts& texts = dbf::Texts();
    return texts.invalidField + " (" + (fieldName.empty() ? texts.unknownName : fieldName) + " on " +
           platform::UpperAscii(support::BareFileName(FileName)) + ")";
}
