#pragma once
// Reader of one old data file: fixed-size records laid back to back from the first
// byte, no header. Records are numbered from 0; a record's position is a signed
// 32-bit byte offset, so files up to 2 GiB - 1 are handled. Failures are results;
// opening, closing, measuring and reading failures also go to ReportError.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/File.h"

namespace legacy {

// Module settings, shared by every Table. Nothing in the program changes them;
// ResetTableSettings puts back the start values (called at program start).
extern bool TableReportErrors;      // master switch of ReportError; true at start
extern bool TableErrorBoxDefault;   // what Init gives ShowErrorBox
extern bool TableErrorLogDefault;   // what Init gives LogErrors
extern std::string TableErrorLogFile;
extern bool TableNetworkMode;       // busy waits and a reopen before each measurement
// Position 0..100 of the window's progress indicator; empty when there is none.
extern std::function<void(int percent)> TableProgressIndicator;
// State, not a setting: true while RecCount or ReadRec works on a file it opened
// for its own call; the progress indicator stays still meanwhile.
extern bool TableBusy;

void ResetTableSettings();

class Table {
public:
    Table() = default;
    // Releases the data file when the owner did not Close it.
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Binds the file and measures it; true when the file could be opened. The
    // table is closed afterwards in every case.
    bool Init(const std::string& fileName, std::int32_t recSize, bool showProgress, bool useIndex);
    // Read-write shared, else read-only shared; false when already open or when
    // neither worked.
    bool Open();
    // Number of whole records, or -1.
    std::int32_t RecCount();
    // Record recNo into buffer (at least RecSize bytes); true when it was read whole.
    bool ReadRec(std::int32_t recNo, void* buffer);
    // Up to count records from recNo on, in one read of an open table, into buffer
    // (count * RecSize bytes); the number of whole records read (0 on an error).
    std::int32_t ReadRecs(std::int32_t recNo, std::int32_t count, void* buffer);
    bool Close();
    // The companion index list (.idx, .adx beside a .arc); false when an existing
    // list could not be read.
    bool LoadIndex();
    void ReportError(const std::string& operation);

    // The path of the index list that belongs to a data file.
    static std::string IndexListPath(const std::string& fileName);

    std::int32_t LastRecNo = 0;
    std::int32_t RecSize = 0;
    platform::File DataStream;
    std::string FileName;
    std::int32_t LastCount = -1;
    bool IsOpen = false;
    bool ShowErrorBox = false;
    bool LogErrors = false;
    bool ShowProgress = false;
    bool ReadOnly = false;
    std::vector<std::string> IndexList;
    bool UseIndex = false;

private:
    // RecCount and ReadRec on a closed table open the file for their own call.
    bool OpenForCall(std::int32_t networkWaitMs);
    void CloseAfterCall();
};

}  // namespace legacy
