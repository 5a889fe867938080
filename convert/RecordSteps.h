#pragma once
// The per-record steps that a conversion and a trial run share, so that a trial
// leaves out, prepares and fills exactly the records that a run would.
#include <cstdint>
#include <vector>

#include "convert/ConversionStep.h"
#include "convert/RecordSource.h"
#include "convert/TableAccount.h"

class dbTable;
namespace legacy {
class Table;
}

namespace convert {

// The target's fields that the converter writes and the target lacks, listed for a
// message ("A, B"); empty when it has them all.
std::string MissingFields(const dbTable& target, const Conversion& conversion);

// Binds and opens the old file; when it is missing or cannot be read, logs why and
// gives false (the table is then left as it is).
bool OpenOldFile(const Job& job, Reporter& reporter, const Conversion& conversion, legacy::Table& source);


// The target's number of each field the converter writes, in its order.
std::vector<int> FieldNumbers(const dbTable& target, const Conversion& conversion);

// Reads the old record into the buffer, applies the skip test and the preparation;
// false when the record is left out, which the account then counts.
bool TakeRecord(RecordSource& records, const Conversion& conversion, const Job& job, std::int32_t recNo,
                std::uint8_t* record, TableAccount& account);

// The deletion mark and the field copies of the target's current record.
void FillRecord(dbTable& target, const Conversion& conversion, const std::vector<int>& fieldNos, OldRecord record,
                std::int32_t recNo);

} // namespace convert
