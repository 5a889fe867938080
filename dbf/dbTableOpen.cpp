// Binding, opening, closing and sharing of a table; header reading; error report.
// The files, the header and how they are open are the binding's (TableBinding.h).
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

namespace dbf {

void TableBinding::Start(const std::string& path, std::size_t maxLength) {
    fileName_ = path.substr(0, maxLength);
    readOnly_ = false;
    openMode_ = SharedOpenMode;
    valid_ = false;
}

std::string TableBinding::MemoFileName() const { return support::ChangeExtension(fileName_, ".dbt"); }

platform::Result TableBinding::Open(const std::string& indexFileName, const Report& report) {
    const dbf::TableTexts& texts = dbf::Texts();
    if (isOpen_) return platform::Result::Failure(fileName_, texts.alreadyOpen).During(support::texts::StepOpen());
    const platform::Share share = ShareOf(openMode_);
    const std::string memoFileName = MemoFileName();
    const bool withIndex = !indexFileName.empty();

    auto openIndexFile = [&](platform::Access access) -> platform::Result {
        if (!platform::FileExists(indexFileName))
            if (platform::Result made = platform::CreateEmptyFileAt(indexFileName); !made) return made;
        return index_.Open(indexFileName, access, share);
    };
    // A header the table cannot hold leaves the table closed: the data file decides.
    auto refuse = [&](platform::Result why) {
        platform::Drop(data_.Close(), platform::Dropped::AfterFailure);
        isOpen_ = false;
        report(texts.opening);
        return std::move(why.During(texts.stepReadHeader, fileName_));
    };

    openedReadOnlyBecause_ = {};
    openedWithoutBecause_ = {};
    if (!readOnlyBinding_) {
        platform::Result complete = data_.Open(fileName_, platform::Access::ReadWrite, share);
        if (complete) {
            isOpen_ = true;
            readOnly_ = false;
            if (platform::Result header = ReadHeader(report); !header) return refuse(std::move(header));
            if (layout_.header.HasMemo()) complete = memo_.Open(memoFileName, platform::Access::ReadWrite, share);
            if (complete && withIndex) complete = openIndexFile(platform::Access::ReadWrite);
            if (complete) return {};
            platform::Drop(data_.Close(), platform::Dropped::AfterFailure);
            platform::Drop(memo_.Close(), platform::Dropped::AfterFailure);
            platform::Drop(index_.Close(), platform::Dropped::AfterFailure);
            isOpen_ = false;
        }
        openedReadOnlyBecause_ = std::move(complete.During(texts.stepOpenForWriting));
    }

    if (platform::Result opened = data_.Open(fileName_, platform::Access::Read, share); !opened) {
        report(texts.opening);
        return std::move(opened.During(support::texts::StepOpen()));
    }
    isOpen_ = true;
    readOnly_ = true;
    if (platform::Result header = ReadHeader(report); !header) return refuse(std::move(header));
    // Reading the memo texts never needs more than shared access.
    platform::Result complete;
    if (layout_.header.HasMemo()) complete = memo_.Open(memoFileName, platform::Access::Read, platform::Share::DenyNone);
    if (withIndex)
        if (platform::Result index = openIndexFile(platform::Access::Read); !index)
            complete = platform::FirstFailure(std::move(complete), std::move(index));
    if (!complete) report(texts.opening);
    openedWithoutBecause_ = std::move(complete.During(support::texts::StepOpen()));
    return {};
}

platform::Result TableBinding::CloseDataAndMemo() {
    platform::Result result = data_.Close();
    if (memo_.IsOpen()) result = platform::FirstFailure(std::move(result), memo_.Close());
    isOpen_ = false;
    return result;
}

platform::Result TableBinding::CloseIndex() { return index_.IsOpen() ? index_.Close() : platform::Result(); }

platform::Result TableBinding::SettleFlushes() {
    const std::string& step = support::texts::StepFlush();
    platform::Result settled = memo_.Settle().During(step);
    settled = platform::FirstFailure(std::move(settled), index_.Settle().During(step));
    return platform::FirstFailure(std::move(settled), data_.Settle().During(step));
}

platform::Result TableBinding::ReadHeader(const Report& report) {
    TableHeader& header = layout_.header;
    header = TableHeader{};
    layout_.fields.fill(FieldDesc{});
    layout_.fieldCount = 0;

    platform::Result read = data_.ReadAt(0, &header, sizeof header);
    const int headerLength = header.HeaderLength();
    const int recordLength = header.RecordLength();
    const int declaredFields = std::max(0, (headerLength - 33) / 32);
    // Records inside the header would overwrite it; the buffers hold no more than
    // MaxFields fields and MaxRecordLength bytes. A record of the deletion mark alone
    // holds nothing, and the end byte behind the last one would count as a record.
    bool usable = read && headerLength >= static_cast<int>(sizeof header) && recordLength > 1 &&
                  recordLength <= MaxRecordLength && declaredFields <= MaxFields;

    if (usable) {
        const platform::Expected<std::int64_t> size = data_.Size();
        if (!size) read = size.Status();
        header.SetRecordCount(dbf::RecordsInFile(size.ValueOr(0), header));
        layout_.fieldCount = declaredFields;
        std::int32_t position = 2;
        for (std::int32_t i = 1; i <= layout_.fieldCount; ++i) {
            FieldDesc& field = layout_.fields[static_cast<std::size_t>(i - 1)];
            if (read) read = data_.ReadAt(32 * static_cast<std::int64_t>(i), &field, sizeof field);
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
        layout_.fieldCount = 0;
        header.SetRecordCount(0);
    }
    if (!read || !usable) report(dbf::Texts().readingHeader);
    // A read the system found nothing wrong with came short: the file ends inside its header.
    if (!read && read.What().empty()) read = platform::Result::Failure(read.File(), dbf::Texts().fileEndsEarly);
    if (!read) return std::move(read.During(dbf::Texts().stepReadHeader));
    if (!usable) return platform::Result::Failure(fileName_, dbf::Texts().headerUnusable).During(dbf::Texts().stepReadHeader);
    return {};
}

}  // namespace dbf

platform::Result dbTable::Init(const std::string& path, bool createIndex) {
    // Binding anew must not keep the former table's files; a failed closing leaves
    // nothing of them to keep.
    if (IsOpen()) platform::Drop(Close(), platform::Dropped::NoOneToTell);
    const dbTableSettings& settings = settings_;
    binding_.Start(path, MaxFileNameLength);
    showErrorBox_ = settings.ErrorBoxDefault;
    logErrors_ = settings.ErrorLogDefault;
    record_.ResetProgress();
    index_.Unbind();
    // A table bound anew has no current record: a Post before the next append or
    // GoTo must not write the former table's record into this one.
    record_.SetRecNo(0);
    if (support::Trim(path).empty())
        return platform::Result::Failure(path, dbf::Texts().noFileName).During(support::texts::StepOpen());

    index_.Name(path);
    if (platform::Result fits = PathFits(path); !fits) return fits;
    index_.Keep(createIndex || platform::FileExists(index_.FileName()));

    platform::Result bound = Open();
    binding_.SetValid(static_cast<bool>(bound));
    memo_.Reset();
    index_.Keep(index_.Kept() && Valid());

    if (index_.Kept() && platform::FileExists(index_.FileName())) {
        if (platform::Result read = ReadKeyExpr(); read) {
            index_.ParseKeyFields(index_.KeyExpr(), binding_.Layout());
            index_.MeasureKey(binding_.Layout());
        } else {
            index_.Keep(false);
            index_.Unreadable(std::move(read));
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
    if (!IsOpen()) {
        memo_.ForgetFileSize();
        index_.ForgetFileSize();
    }
    return binding_.Open(index_.Kept() ? index_.FileName() : std::string(),
                         [this](const std::string& operation) { ReportError(operation); });
}

platform::Result dbTable::Close() {
    if (!IsOpen()) return {};
    // Runs that cannot go out make the closing fail: what was posted is not on disk.
    platform::Result result = !bulk_.On() || bulk_.Failed() ? platform::Result() : FlushBulk();
    // A flush beside the writes that failed: what was posted may not be on the disk.
    result = platform::FirstFailure(std::move(result), SettleFlushes());
    result = platform::FirstFailure(std::move(result), binding_.CloseDataAndMemo());
    const dbTableSettings& settings = settings_;
    if (ShowProgress() && settings.ProgressIndicator) settings.ProgressIndicator(0);
    result = platform::FirstFailure(std::move(result), binding_.CloseIndex());
    if (!result) ReportError(dbf::Texts().closing);
    return std::move(result.During(support::texts::StepClose()));
}

platform::Result dbTable::SettleFlushes() { return binding_.SettleFlushes(); }

platform::Result dbTable::SetExclusive(bool exclusive) {
    if (IsOpen())
        if (platform::Result closed = Close(); !closed) return closed;
    binding_.SetOpenMode(exclusive ? ExclusiveOpenMode : SharedOpenMode);
    platform::Result opened = Open();
    // Opened to try the sharing only: nothing was written.
    platform::Drop(Close(), platform::Dropped::OnlyRead);
    return opened;
}

bool dbTable::ReadHeader() { return static_cast<bool>(ReadTableHeader()); }

platform::Result dbTable::ReadTableHeader() {
    return binding_.ReadHeader([this](const std::string& operation) { ReportError(operation); });
}

void dbTable::ReportError(const std::string& operation) {
    const dbTableSettings& settings = settings_;
    if (!settings.ReportErrors) return;
    const std::string line = support::TableErrorLine(operation, FileName());
    if (showErrorBox_ && showError_) showError_(line);
    // The report itself has nowhere to report a failure of its own.
    if (logErrors_ && !settings.ErrorLogFile.empty()) platform::Drop(support::AppendLine(line, settings.ErrorLogFile), platform::Dropped::ErrorReport);
}

std::string dbTable::FieldErrorText(const std::string& fieldName) const {
    const dbf::TableTexts& texts = dbf::Texts();
    return texts.invalidField + " (" + (fieldName.empty() ? texts.unknownName : fieldName) + " on " +
           platform::UpperAscii(support::BareFileName(FileName())) + ")";
}
