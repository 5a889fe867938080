#pragma once
// The steps that every converter takes, written once: find or copy the target
// table, empty it when the job says overwrite, copy each old record that passes
// the converter's test into a new record, close both files, rebuild the index
// where the converter asks, and report the count. A converter states only what is
// its own: names, record size, flags, the skip test, the preparation, the deletion
// mark and the field copies.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "convert/FieldCopy.h"
#include "convert/Job.h"
#include "convert/Reporter.h"
#include "convert/TableAccount.h"
#include "legacy/layouts/Slots.h"

namespace convert {

struct Conversion {
    std::string table;    // the new table's name, without extension
    std::string oldFile;  // the old file's name with its extension, in its letter case
    std::int32_t recordSize = 0;
    bool useIndexList = false;   // the old file's index list is loaded
    bool withMemo = false;       // the template's .DBT is copied with its .DBF
    bool waitAfterCopy = false;  // 200 ms after a template copy
    bool reindex = false;        // the target's index is rebuilt after closing
    // True when the record is left out; leaveOutDeleted is the job's choice.
    std::function<bool(OldRecord record, bool leaveOutDeleted)> skip;
    // What the log calls the records that the skip test leaves out.
    LeftOut skipReason = LeftOut::Deleted;
    // Works on the record before it is appended; may be empty.
    std::function<void(std::uint8_t* record)> prepare;
    // The byte that sets the new record's deletion mark; none leaves the mark as
    // AppendBlank set it.
    std::optional<legacy::layouts::ByteSlot> deletionFlag;
    // The field copies in the converter's order.
    std::vector<FieldCopy> fields;
};

// Runs the steps for the job, for a run that holds the agenda's lock and has put
// back what a dead run left. A failure gives the table's outcome; so does an
// exception inside the steps on a table whose files are saved (no memory left),
// which is then put back as after a failure. Both files are released on the way out.
TableResult Convert(const Job& job, Reporter& reporter, const Conversion& conversion);
// One table converted on its own, outside a run: it enters the agenda as a run
// does (the templates' check, the lock, the put-back of what a dead run left),
// then takes the same steps.
TableResult ConvertOnItsOwn(const Job& job, Reporter& reporter, const Conversion& conversion);

// The skip test of the old files with a deletion flag byte: a deleted record is
// left out when the job asks for live data only.
std::function<bool(OldRecord, bool)> DroppedWhenDeleted(legacy::layouts::ByteSlot flag);

} // namespace convert
