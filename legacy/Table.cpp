#include "legacy/Table.h"

#include <cstdint>
#include <limits>

#include "legacy/TableTexts.h"
#include "platform/Encoding.h"
#include "platform/Dropped.h"
#include "support/FileNames.h"
#include "support/Files.h"
#include "support/Texts.h"
#include "support/TableErrorLine.h"
#include "support/Timing.h"

namespace legacy {
namespace {

// Waits before a temporary open in network mode.
constexpr std::int32_t ReadOpenWaitMs = 1;
constexpr std::int32_t MeasureWaitMs = 4;

}  // namespace

Table::~Table() {
    // Nobody is left to learn of a failed closing.
    if (IsOpen) platform::Drop(DataStream.Close(), platform::Dropped::NoOneToTell);
}

platform::Result Table::Init(const std::string& fileName, std::int32_t recSize, bool showProgress, bool useIndex) {
    // A table bound anew while still open would otherwise keep the old file's handle.
    if (IsOpen) platform::Drop(DataStream.Close(), platform::Dropped::NoOneToTell);
    FileName = fileName;
    RecSize = recSize;
    ShowErrorBox = Settings.ErrorBoxDefault;
    LogErrors = Settings.ErrorLogDefault;
    IsOpen = false;
    ReadOnly = false;
    ShowProgress = showProgress;
    UseIndex = useIndex;

    platform::Result opened = Open();
    BoundStamp.reset();
    // Without a stamp, Unchanged has nothing to compare and asks nothing.
    if (opened)
        if (platform::Expected<platform::FileStamp> stamp = platform::StampOf(FileName)) BoundStamp = *stamp;
    LastCount = RecCount().ValueOr(-1);
    // The measuring's own closing; Open's result is the one Init gives.
    platform::Drop(Close(), platform::Dropped::OnlyRead);
    if (UseIndex) {
        IndexList.clear();
        // The list is only held: records are taken in the file's order either way,
        // so a list that cannot be read leaves it empty and changes nothing.
        platform::Drop(LoadIndex(), platform::Dropped::NothingDependsOnIt);
    }
    return opened;
}

platform::Result Table::Open() {
    const TableTexts& texts = Texts();
    if (IsOpen) return platform::Result::Failure(FileName, texts.alreadyOpen).During(support::texts::StepOpen());
    if (Settings.KeepWritersOut) {
        platform::Result opened = DataStream.Open(FileName, platform::Access::Read, platform::Share::DenyWrite);
        IsOpen = static_cast<bool>(opened);
        ReadOnly = IsOpen;
        if (!opened) ReportError(texts.opening);
        return std::move(opened.During(support::texts::StepOpen()));
    }
    if (DataStream.Open(FileName, platform::Access::ReadWrite, platform::Share::DenyNone)) {
        IsOpen = true;
        return {};
    }
    platform::Result opened = DataStream.Open(FileName, platform::Access::Read, platform::Share::DenyNone);
    if (opened) {
        IsOpen = true;
        ReadOnly = true;
        return {};
    }
    ReportError(texts.opening);
    return std::move(opened.During(support::texts::StepOpen()));
}

platform::Result Table::Close() {
    if (!IsOpen) return {};
    if (platform::Result closed = DataStream.Close(); !closed) {
        ReportError(Texts().closing);
        return std::move(closed.During(support::texts::StepClose()));
    }
    if (ShowProgress && Settings.ProgressIndicator && !Busy) Settings.ProgressIndicator(0);
    IsOpen = false;
    return {};
}

platform::Result Table::OpenForCall(std::int32_t networkWaitMs) {
    Busy = true;
    if (Settings.NetworkMode) support::BusyWait(networkWaitMs);
    platform::Result opened = Open();
    if (!opened) Busy = false;
    return opened;
}

void Table::CloseAfterCall() {
    // A failed close leaves the flag set, so the indicator stays still until a
    // later temporary open and close succeed.
    Busy = !Close();
}

platform::Expected<std::int32_t> Table::RecCount() {
    const bool closedOnEntry = !IsOpen;
    if (closedOnEntry) {
        if (platform::Result opened = OpenForCall(MeasureWaitMs); !opened) return opened;
    } else if (Settings.NetworkMode) {
        // Another station may have written meanwhile: read the length afresh.
        platform::Drop(Close(), platform::Dropped::OnlyRead);
        support::BusyWait(MeasureWaitMs);
        if (platform::Result opened = Open(); !opened) return opened;
    }

    // Record positions are signed 32-bit offsets: a longer file is refused rather
    // than counted with positions that cannot be reached.
    platform::Expected<std::int32_t> result = platform::Result::Failure(FileName, {});
    if (RecSize > 0) {
        platform::Expected<std::int64_t> size = DataStream.Size();
        if (!size)
            result = std::move(size).Status();
        else if (*size <= std::numeric_limits<std::int32_t>::max())
            result = static_cast<std::int32_t>(*size / RecSize);
    }
    if (result)
        LastCount = *result;
    else
        ReportError(Texts().measuring);

    if (closedOnEntry) CloseAfterCall();
    return std::move(result.During(Texts().measuring));
}

platform::Result Table::ReadRec(std::int32_t recNo, void* buffer) {
    const TableTexts& texts = Texts();
    const bool closedOnEntry = !IsOpen;
    if (closedOnEntry)
        if (platform::Result opened = OpenForCall(ReadOpenWaitMs); !opened) return opened;

    // A number at or past the last count is measured again: the file may have grown.
    auto measuredInRange = [&] {
        const platform::Expected<std::int32_t> count = RecCount();
        return count && recNo < *count;
    };
    const bool inRange = recNo >= 0 && (recNo < LastCount || measuredInRange());
    platform::Result result = platform::Result::Failure(FileName, texts.noSuchRecord);
    if (inRange) {
        const std::int64_t position = std::int64_t{recNo} * RecSize;
        result = DataStream.ReadAt(position, buffer, static_cast<std::size_t>(RecSize));
        if (result) {
            LastRecNo = recNo;
            if (ShowProgress && Settings.ProgressIndicator && !Busy && LastCount != 0)
                Settings.ProgressIndicator(static_cast<int>(std::int64_t{recNo} * 100 / LastCount));
        } else {
            Busy = false;
            ReportError(texts.reading);
        }
    }

    if (closedOnEntry) CloseAfterCall();
    return std::move(result.During(support::texts::StepReadRecord()));
}

platform::Expected<std::int32_t> Table::ReadRecs(std::int32_t recNo, std::int32_t count, void* buffer) {
    if (recNo < 0 || count <= 0 || RecSize <= 0) return 0;
    platform::Expected<std::size_t> read = DataStream.ReadSomeAt(
        std::int64_t{recNo} * RecSize, buffer, static_cast<std::size_t>(count) * static_cast<std::size_t>(RecSize));
    if (!read) return std::move(read).Status();
    if (*read == 0) return 0;
    LastRecNo = recNo;
    return static_cast<std::int32_t>(*read / static_cast<std::size_t>(RecSize));
}

platform::Result Table::Unchanged() const {
    const TableTexts& texts = Texts();
    if (!BoundStamp) return {};
    platform::Expected<platform::FileStamp> looked = platform::StampOf(FileName);
    if (!looked) return std::move(looked).Status().During(texts.stepCheckUnchanged);
    const platform::FileStamp& now = *looked;
    if (now == *BoundStamp) return {};
    const std::string what = now.size != BoundStamp->size
                                 ? texts.sizeWas + std::to_string(BoundStamp->size) + texts.sizeNow +
                                       std::to_string(now.size) + texts.sizeEnd
                                 : texts.timeChanged;
    return platform::Result::Failure(FileName, texts.changedMeanwhile + what).During(texts.stepCheckUnchanged);
}

std::string Table::IndexListPath(const std::string& fileName) {
    const bool archive = platform::UpperAscii(support::FileExtension(fileName)) == ".ARC";
    return support::ChangeExtension(fileName, archive ? ".adx" : ".idx");
}

platform::Result Table::LoadIndex() {
    if (!UseIndex) return {};
    const std::string path = IndexListPath(FileName);
    if (!platform::FileExists(path)) return {};
    platform::Expected<std::vector<std::string>> lines = platform::ReadTextLines(path);
    if (!lines) return std::move(lines).Status().During(Texts().stepReadIndexList);
    IndexList = std::move(*lines);
    return {};
}

void Table::ReportError(const std::string& operation) {
    if (!Settings.ReportErrors) return;
    const std::string line = support::TableErrorLine(operation, FileName);
    if (ShowErrorBox && Settings.ShowWarning) Settings.ShowWarning(line);
    // The start setting has no log file: nothing is written then. The report has
    // nowhere to report a failure of its own.
    if (LogErrors && !Settings.ErrorLogFile.empty()) platform::Drop(support::AppendLine(line, Settings.ErrorLogFile), platform::Dropped::ErrorReport);
}

}  // namespace legacy
