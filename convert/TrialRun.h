#pragma once
// A trial run: every chosen table is gone through as a run would convert it, with
// the converters' own tests and field copies, and reported in the log's words;
// nothing is written anywhere. The old files and the tables are opened read only.
#include <set>

#include "convert/ConversionStep.h"
#include "convert/Job.h"
#include "convert/Reporter.h"
#include "convert/Tables.h"

namespace convert {

// What a run would do with one table: its refusals, what would become of the table,
// the records it would write and leave out, and the numbers that would be mended.
// Converted when a run would convert it.
TableResult Rehearse(const Job& job, Reporter& reporter, const Conversion& conversion);

// The chosen tables in the run's order, each under its under-way line. True when a
// run would convert every one of them.
bool TrialRun(const Job& job, const std::set<TableId>& chosen, Reporter& reporter);

} // namespace convert
