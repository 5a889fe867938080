#pragma once
// The per-record steps that a conversion and a trial run share, so that a trial
// leaves out, prepares and fills exactly the records that a run would.
#include <cstdint>
#include <optional>
#include <vector>

#include "convert/ConversionStep.h"
#include "convert/ConvertTexts.h"
#include "convert/ProgressPace.h"
#include "convert/RecordSource.h"
#include "convert/TableAccount.h"
#include "platform/Result.h"

class dbTable;
namespace legacy {
class Table;
}

namespace convert {

// The target's fields that the converter writes and the target lacks, listed for a
// message ("A, B"); empty when it has them all.
std::string MissingFields(const dbTable& target, const Conversion& conversion);

// Whether a refusal of the table's structure is shown in a box too, as a run
// shows it, or only logged, as a trial logs it.
enum class Refusal { Logged, LoggedAndShown };
// Every field that the converter writes must be in the target: false, with the
// line (and the box) that names the ones it lacks, when one is not. The box names
// the table at targetPath.
bool HasEveryField(const dbTable& target, const Conversion& conversion, const std::string& targetPath,
                   Reporter& reporter, Refusal refusal);
// An index file that cannot be read cannot be kept up: false, with the line (and
// the box) that name it with the system's words.
bool HasReadableIndex(const dbTable& target, const Conversion& conversion, Reporter& reporter, Refusal refusal);

// Binds and opens the old file for reading, keeping writers out, and gives the
// number of its records; when it is missing or cannot be read, logs why and
// gives none (the table is then left as it is).
std::optional<std::int32_t> OpenOldFile(const Job& job, Reporter& reporter, const Conversion& conversion,
                                        legacy::Table& source);

// The log lines of a target table that cannot be bound (so it is left as it is):
// the line that says so, then the line with the reason.
void ReportCannotOpen(Reporter& reporter, const Conversion& conversion, const platform::Result& why);

// The table's files (NAME.DBF, .DBT, .idx), each of which a run holds for itself alone.
std::vector<std::string> TableFilePaths(const Job& job, const Conversion& conversion);
// The log line of a table's file that another program has open.
std::string HeldElsewhereLine(const std::string& file);

// The log line of an index file that cannot be read, with the system's words.
std::string UnreadableIndexLine(const Conversion& conversion, const platform::Result& failure);
// The log line of an index whose key names no field to sort by, and what the run
// did (or, in a trial, would do) with it: `removed` when no index file is left.
std::string KeylessIndexLine(const Conversion& conversion, bool removed, bool trial);

// The log line of the values that did not fit their fields and were stored as '*'
// or with fewer decimals: as a run says it, or as a trial says it would.
std::string MendedLine(std::int64_t count, bool trial);

// Reads the old record, applies the skip test and the preparation; nullptr when
// the record is left out, which the account then counts.
std::uint8_t* TakeRecord(RecordSource& records, const Conversion& conversion, const Job& job, std::int32_t recNo,
                         TableAccount& account);

// Goes through the old records as a run does: before each it asks whether to stop
// and reports progress, and each record that TakeRecord keeps goes to
// use(recNo, record). An outcome that `use` gives ends the walk with it; a stop
// ends it as Stopped; nothing when every record was gone through. The bytes read
// go to the fingerprint, when one is given.
template <typename Use>
std::optional<TableResult> WalkRecords(legacy::Table& source, const Conversion& conversion, const Job& job,
                                       Reporter& reporter, TableAccount& account, Use&& use,
                                       OldFileFingerprint* fingerprint = nullptr) {
    const std::int32_t recordCount = account.oldRecords;
    RecordSource records(source, conversion.recordSize, recordCount, fingerprint, platform::UsableProcessors() > 2,
                         static_cast<bool>(conversion.prepare));
    ProgressPace progress(reporter, recordCount);
    for (std::int32_t recNo = 0; recNo < recordCount; ++recNo) {
        if (reporter.StopRequested()) return TableResult{Outcome::Stopped, Texts().stoppedByUser};
        progress.Done(recNo);
        const std::uint8_t* record = TakeRecord(records, conversion, job, recNo, account);
        if (!record) continue;
        if (std::optional<TableResult> end = use(recNo, OldRecord(record))) return end;
    }
    progress.Finished();
    return std::nullopt;
}

} // namespace convert
