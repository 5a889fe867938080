// Binding, opening, closing and sharing of a table; header reading; error report.
#include <algorithm>

#include "dbf/FileMarks.h"
#include "dbf/RecordPlacement.h"
#include "support/FileNames.h"
#include "dbf/Texts.h"
#include "dbf/dbTable.h"
#include "platform/Dropped.h"
#include "platform/Encoding.h"
#include "support/Files.h"
#include "support/Texts.h"
#include "support/TableErrorLine.h"
#include "support/Trim.h"

namespace {

platform::Share ShareOf(std::uint16_t openMode) {
    return openMode == 0 ? platform::Share::Exclusive : platform::Share::DenyNone;
}

}  // namespace

dbTable::dbTable() { RecordBuffer.fill(' '); }

platform::Result dbTable::Init(const std::string& path, bool createIndex) {
    // Binding anew must not keep the former table's files; a failed closing leaves
    // nothing of them to keep.
    if (IsOpen) platform::Drop(Close(), platform::Dropped::NoOneToTell);
    const dbTableSettings& settings = Settings;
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
    if (support::Trim(path).empty())
        return platform::Result::Failure(path, dbf::Texts().noFileName).During(support::texts::StepOpen());

    IndexData.clear();
    IndexUnreadable = {};
    IndexFileName = support::ChangeExtension(path, ".idx");
    if (platform::Result fits = PathFits(path); !fits) return fits;
    HasIndex = createIndex || platform::FileExists(IndexFileName);

    platform::Result bound = Open();
    Valid = static_cast<bool>(bound);
    MemoTexts.clear();
    MemoFieldNos.fill(0);
    HasIndex = HasIndex && Valid;

    if (HasIndex && platform::FileExists(IndexFileName)) {
        if (platform::Result read = ReadKeyExpr(); read) {
            ParseKeyFields(KeyExpr);
            KeyLength = 1;
            for (std::int32_t k = 0; k < KeyFields.Count; ++k) KeyLength += Fields[KeyFields.FieldNos[k] - 1].length;
        } else {
            HasIndex = false;
            IndexUnreadable = std::move(read);
        }
    }
    // The structure is read; a failed closing of a table only read loses nothing.
    platform::Drop(Close(), platform::Dropped::OnlyRead);
    return bound;
}

platform::Result dbTable::PathFits(const std::string& path) {
    if (path.size() <= MaxFileNameLength) return {};
    const dbf::TableTexts& texts = dbf::Texts();
    return platform::Result::Failure(path, texts.pathTooLong + std::to_string(path.size()) + texts.pathTooLongEnd +
                                               std::to_string(MaxFileNameLength) + ")")
        .During(support::texts::StepOpen());
}

platform::Result dbTable::Open() {
    const dbf::TableTexts& texts = dbf::Texts();
    if (IsOpen) return platform::Result::Failure(FileName, texts.alreadyOpen).During(support::texts::StepOpen());
    MemoFileSize.reset();
    const platform::Share share = ShareOf(OpenMode);
    const std::string memoFileName = MemoFileName();

    auto openIndexFile = [&](platform::Access access) -> platform::Result {
        if (!platform::FileExists(IndexFileName))
            if (platform::Result made = platform::CreateEmptyFileAt(IndexFileName); !made) return made;
        IndexFileSize.reset();
        return IndexFile.Open(IndexFileName, access, share);
    };
    // A header the table cannot hold leaves the table closed: the data file decides.
    auto refuse = [&](platform::Result why) {
        platform::Drop(DataFile.Close(), platform::Dropped::AfterFailure);
        IsOpen = false;
        ReportError(texts.opening);
        return std::move(why.During(texts.stepReadHeader, FileName));
    };

    OpenedReadOnlyBecause = {};
    OpenedWithoutBecause = {};
    if (!ReadOnlyBinding) {
        platform::Result complete = DataFile.Open(FileName, platform::Access::ReadWrite, share);
        if (complete) {
            IsOpen = true;
            ReadOnly = false;
            if (platform::Result header = ReadTableHeader(); !header) return refuse(std::move(header));
            if (Header.HasMemo()) complete = MemoFile.Open(memoFileName, platform::Access::ReadWrite, share);
            if (complete && HasIndex) complete = openIndexFile(platform::Access::ReadWrite);
            if (complete) return {};
            platform::Drop(DataFile.Close(), platform::Dropped::AfterFailure);
            platform::Drop(MemoFile.Close(), platform::Dropped::AfterFailure);
            platform::Drop(IndexFile.Close(), platform::Dropped::AfterFailure);
            IsOpen = false;
        }
        OpenedReadOnlyBecause = std::move(complete.During(texts.stepOpenForWriting));
    }

    if (platform::Result opened = DataFile.Open(FileName, platform::Access::Read, share); !opened) {
        ReportError(texts.opening);
        return std::move(opened.During(support::texts::StepOpen()));
    }
    IsOpen = true;
    ReadOnly = true;
    if (platform::Result header = ReadTableHeader(); !header) return refuse(std::move(header));
    // Reading the memo texts never needs more than shared access.
    platform::Result complete;
    if (Header.HasMemo()) complete = MemoFile.Open(memoFileName, platform::Access::Read, platform::Share::DenyNone);
    if (HasIndex)
        if (platform::Result index = openIndexFile(platform::Access::Read); !index)
            complete = platform::FirstFailure(std::move(complete), std::move(index));
    if (!complete) ReportError(texts.opening);
    OpenedWithoutBecause = std::move(complete.During(support::texts::StepOpen()));
    return {};
}

platform::Result dbTable::Close() {
    if (!IsOpen) return {};
    // Runs that cannot go out make the closing fail: what was posted is not on disk.
    platform::Result result = !Bulk || BulkFailed ? platform::Result() : FlushBulk();
    // A flush beside the writes that failed: what was posted may not be on the disk.
    result = platform::FirstFailure(std::move(result), SettleFlushes());
    result = platform::FirstFailure(std::move(result), DataFile.Close());
    if (MemoFile.IsOpen()) result = platform::FirstFailure(std::move(result), MemoFile.Close());
    IsOpen = false;
    const dbTableSettings& settings = Settings;
    if (ShowProgress && settings.ProgressIndicator) settings.ProgressIndicator(0);
    if (IndexFile.IsOpen()) result = platform::FirstFailure(std::move(result), IndexFile.Close());
    if (!result) ReportError(dbf::Texts().closing);
    return std::move(result.During(support::texts::StepClose()));
}

platform::Result dbTable::SetExclusive(bool exclusive) {
    if (IsOpen)
        if (platform::Result closed = Close(); !closed) return closed;
    OpenMode = exclusive ? ExclusiveOpenMode : SharedOpenMode;
    platform::Result opened = Open();
    // Opened to try the sharing only: nothing was written.
    platform::Drop(Close(), platform::Dropped::OnlyRead);
    return opened;
}

bool dbTable::ReadHeader() { return static_cast<bool>(ReadTableHeader()); }

platform::Result dbTable::ReadTableHeader() {
    Header = TableHeader{};
    Fields.fill(FieldDesc{});
    FieldCount = 0;

    platform::Result read = DataFile.ReadAt(0, &Header, sizeof Header);
    const int headerLength = Header.HeaderLength();
    const int recordLength = Header.RecordLength();
    const int declaredFields = std::max(0, (headerLength - 33) / 32);
    // Records inside the header would overwrite it; the buffers hold no more than
    // MaxFields fields and MaxRecordLength bytes. A record of the deletion mark alone
    // holds nothing, and the end byte behind the last one would count as a record.
    bool usable = read && headerLength >= static_cast<int>(sizeof Header) && recordLength > 1 &&
                  recordLength <= MaxRecordLength && declaredFields <= MaxFields;

    if (usable) {
        const platform::Expected<std::int64_t> size = DataFile.Size();
        if (!size) read = size.Status();
        Header.SetRecordCount(dbf::RecordsInFile(size.ValueOr(0), Header));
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
    // A read the system found nothing wrong with came short: the file ends inside its header.
    if (!read && read.What().empty()) read = platform::Result::Failure(read.File(), dbf::Texts().fileEndsEarly);
    if (!read) return std::move(read.During(dbf::Texts().stepReadHeader));
    if (!usable) return platform::Result::Failure(FileName, dbf::Texts().headerUnusable).During(dbf::Texts().stepReadHeader);
    return {};
}

void dbTable::ReportError(const std::string& operation) {
    const dbTableSettings& settings = Settings;
    if (!settings.ReportErrors) return;
    const std::string line = support::TableErrorLine(operation, FileName);
    if (ShowErrorBox && ShowError) ShowError(line);
    // The report itself has nowhere to report a failure of its own.
    if (LogErrors && !settings.ErrorLogFile.empty()) platform::Drop(support::AppendLine(line, settings.ErrorLogFile), platform::Dropped::ErrorReport);
}

std::string dbTable::FieldErrorText(const std::string& fieldName) const {
    const dbf::TableTexts& texts = dbf::Texts();
    return texts.invalidField + " (" + (fieldName.empty() ? texts.unknownName : fieldName) + " on " +
           platform::UpperAscii(support::BareFileName(FileName)) + ")";
}
