#include "legacy/Table.h"

#include <cstdint>
#include <limits>

#include "legacy/TableTexts.h"
#include "platform/Encoding.h"
#include "support/FileNames.h"
#include "support/Files.h"
#include "support/TableErrorLine.h"
#include "support/Timing.h"
#include "support/WarningBox.h"

namespace legacy {

bool TableReportErrors = true;
bool TableErrorBoxDefault = false;
bool TableErrorLogDefault = false;
std::string TableErrorLogFile;
bool TableNetworkMode = false;
std::function<void(int percent)> TableProgressIndicator;
bool TableBusy = false;

void ResetTableSettings() {
    TableReportErrors = true;
    TableErrorBoxDefault = false;
    TableErrorLogDefault = false;
    TableErrorLogFile.clear();
    TableNetworkMode = false;
    TableProgressIndicator = nullptr;
    TableBusy = false;
}

namespace {

// Waits before a temporary open in network mode.
constexpr std::int32_t ReadOpenWaitMs = 1;
constexpr std::int32_t MeasureWaitMs = 4;

}  // namespace

Table::~Table() {
    if (IsOpen) DataStream.Close();
}

bool Table::Init(const std::string& fileName, std::int32_t recSize, bool showProgress, bool useIndex) {
    // A table bound anew while still open would otherwise keep the old file's handle.
    if (IsOpen) DataStream.Close();
    FileName = fileName;
    RecSize = recSize;
    ShowErrorBox = TableErrorBoxDefault;
    LogErrors = TableErrorLogDefault;
    IsOpen = false;
    ReadOnly = false;
    ShowProgress = showProgress;
    UseIndex = useIndex;

    const bool opened = Open();
    LastCount = RecCount();
    Close();
    if (UseIndex) {
        IndexList.clear();
        LoadIndex();
    }
    return opened;
}

bool Table::Open() {
    if (IsOpen) return false;
    if (DataStream.Open(FileName, platform::Access::ReadWrite, platform::Share::DenyNone)) {
        IsOpen = true;
        return true;
    }
    if (DataStream.Open(FileName, platform::Access::Read, platform::Share::DenyNone)) {
        IsOpen = true;
        ReadOnly = true;
        return true;
    }
    ReportError(Texts().opening);
    return false;
}

bool Table::Close() {
    if (!IsOpen) return true;
    if (!DataStream.Close()) {
        ReportError(Texts().closing);
        return false;
    }
    if (ShowProgress && TableProgressIndicator && !TableBusy) TableProgressIndicator(0);
    IsOpen = false;
    return true;
}

bool Table::OpenForCall(std::int32_t networkWaitMs) {
    TableBusy = true;
    if (TableNetworkMode) support::BusyWait(networkWaitMs);
    if (!Open()) {
        TableBusy = false;
        return false;
    }
    return true;
}

void Table::CloseAfterCall() {
    // A failed close leaves the flag set, so the indicator stays still until a
    // later temporary open and close succeed.
    TableBusy = !Close();
}

std::int32_t Table::RecCount() {
    std::int32_t result = -1;
    const bool closedOnEntry = !IsOpen;
    if (closedOnEntry) {
        if (!OpenForCall(MeasureWaitMs)) return -1;
    } else if (TableNetworkMode) {
        // Another station may have written meanwhile: read the length afresh.
        Close();
        support::BusyWait(MeasureWaitMs);
        Open();
        if (!IsOpen) return -1;
    }

    // Record positions are signed 32-bit offsets: a longer file is refused rather
    // than counted with positions that cannot be reached.
    const std::int64_t size = RecSize > 0 ? DataStream.Size() : -1;
    if (size >= 0 && size <= std::numeric_limits<std::int32_t>::max()) {
        result = static_cast<std::int32_t>(size / RecSize);
        LastCount = result;
    } else {
        ReportError(Texts().measuring);
    }

    if (closedOnEntry) CloseAfterCall();
    return result;
}

bool Table::ReadRec(std::int32_t recNo, void* buffer) {
    bool result = false;
    const bool closedOnEntry = !IsOpen;
    if (closedOnEntry && !OpenForCall(ReadOpenWaitMs)) return false;

    // A number at or past the last count is measured again: the file may have grown.
    const bool inRange = recNo >= 0 && (recNo < LastCount || recNo < RecCount());
    if (inRange) {
        const std::int64_t position = std::int64_t{recNo} * RecSize;
        if (DataStream.ReadAt(position, buffer, static_cast<std::size_t>(RecSize))) {
            result = true;
            LastRecNo = recNo;
            if (ShowProgress && TableProgressIndicator && !TableBusy && LastCount != 0)
                TableProgressIndicator(static_cast<int>(std::int64_t{recNo} * 100 / LastCount));
        } else {
            TableBusy = false;
            ReportError(Texts().reading);
        }
    }

    if (closedOnEntry) CloseAfterCall();
    return result;
}

std::int32_t Table::ReadRecs(std::int32_t recNo, std::int32_t count, void* buffer) {
    if (!IsOpen || recNo < 0 || count <= 0 || RecSize <= 0) return 0;
    const std::int64_t read = DataStream.ReadSomeAt(std::int64_t{recNo} * RecSize, buffer,
                                                    static_cast<std::size_t>(count) * static_cast<std::size_t>(RecSize));
    if (read <= 0) return 0;
    LastRecNo = recNo;
    return static_cast<std::int32_t>(read / RecSize);
}

std::string Table::IndexListPath(const std::string& fileName) {
    const bool archive = platform::UpperAscii(support::FileExtension(fileName)) == ".ARC";
    return support::ChangeExtension(fileName, archive ? ".adx" : ".idx");
}

bool Table::LoadIndex() {
    if (!UseIndex) return true;
    const std::string path = IndexListPath(FileName);
    if (!platform::FileExists(path)) return true;
    std::vector<std::string> lines;
    if (!platform::ReadTextLines(path, lines)) return false;
    IndexList = std::move(lines);
    return true;
}

void Table::ReportError(const std::string& operation) {
    if (!TableReportErrors) return;
    const std::string line = support::TableErrorLine(operation, FileName);
    if (ShowErrorBox) support::WarningBox(line);
    // The start setting has no log file: nothing is written then.
    if (LogErrors && !TableErrorLogFile.empty()) support::AppendLine(line, TableErrorLogFile);
}

}  // namespace legacy
