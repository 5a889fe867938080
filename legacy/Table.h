#pragma once
// Reader of one old data file: fixed-size records laid back to back from the first
// byte, no header. Records are numbered from 0; a record's position is a signed
// 32-bit byte offset, so files up to 2 GiB - 1 are handled. Failures are results
// (platform::Result: the step, the file and the system's words); opening, closing,
// measuring and reading failures also go to ReportError.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Result.h"

namespace legacy {

// The reader's settings. The program keeps the start values; a caller that wants
// others (a test) passes them to the table.
struct TableSettings {
    bool ReportErrors = true;      // master switch of ReportError
    bool ErrorBoxDefault = false;  // what Init gives ShowErrorBox
    bool ErrorLogDefault = false;  // what Init gives LogErrors
    std::string ErrorLogFile;      // none: nothing is logged
    bool NetworkMode = false;      // busy waits and a reopen before each measurement
    // Position 0..100 of a progress indicator; empty when there is none.
    std::function<void(int percent)> ProgressIndicator;
    // Where ReportError's warning box goes when ShowErrorBox asks for one: the
    // caller that decides what the user sees. Empty: no box.
    std::function<void(const std::string& line)> ShowWarning;
    // For a run: the file is opened for reading only, and no other program may
    // write it meanwhile (on Windows it is shared for reading only; elsewhere
    // nothing keeps a writer out, and Unchanged tells whether one wrote).
    bool KeepWritersOut = false;
};

class Table {
public:
    explicit Table(TableSettings settings = {}) : Settings(std::move(settings)) {}
    // Releases the data file when the owner did not Close it.
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Binds the file and measures it; success when the file could be opened. The
    // table is closed afterwards in every case.
    platform::Result Init(const std::string& fileName, std::int32_t recSize, bool showProgress, bool useIndex);
    // Read-write shared, else read-only shared; a failure when already open or when
    // neither worked (with the reason of the read-only attempt).
    platform::Result Open();
    // Number of whole records, or a failure when the file cannot be measured.
    platform::Expected<std::int32_t> RecCount();
    // Record recNo into buffer (at least RecSize bytes); success when it was read whole.
    platform::Result ReadRec(std::int32_t recNo, void* buffer);
    // Up to count records from recNo on, in one read of an open table, into buffer
    // (count * RecSize bytes): the number of whole records read, or a failure.
    platform::Expected<std::int32_t> ReadRecs(std::int32_t recNo, std::int32_t count, void* buffer);
    platform::Result Close();
    // The companion index list (.idx, .adx beside a .arc); a failure when an
    // existing list could not be read.
    platform::Result LoadIndex();
    void ReportError(const std::string& operation);

    // Success while the file's size and time of last change are those Init found;
    // otherwise a failure that says what changed (another program wrote it).
    platform::Result Unchanged() const;

    // The path of the index list that belongs to a data file.
    static std::string IndexListPath(const std::string& fileName);

    std::int32_t LastRecNo = 0;
    std::int32_t RecSize = 0;
    platform::File DataStream;
    std::string FileName;
    std::int32_t LastCount = -1;  // as last measured; -1 when Init could not measure
    bool IsOpen = false;
    bool ShowErrorBox = false;
    bool LogErrors = false;
    bool ShowProgress = false;
    bool ReadOnly = false;
    std::vector<std::string> IndexList;
    bool UseIndex = false;
    TableSettings Settings;
    // True while RecCount or ReadRec works on a file it opened for its own call;
    // the progress indicator stays still meanwhile.
    bool Busy = false;
    // The file as Init found it; none when it could not be looked at.
    std::optional<platform::FileStamp> BoundStamp;

private:
    // RecCount and ReadRec on a closed table open the file for their own call.
    platform::Result OpenForCall(std::int32_t networkWaitMs);
    void CloseAfterCall();
};

}  // namespace legacy
