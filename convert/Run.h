#pragma once
// One conversion run: a fresh log, its header lines, the chosen tables in the fixed
// order, each under its under-way line, and the closing lines.
#include <set>
#include <string>

#include "convert/Job.h"
#include "convert/Reporter.h"
#include "convert/Tables.h"

namespace convert {

// Deletes the log at logPath (the reporter beeps when it cannot be deleted, absence included)
// and makes it anew, empty; when the old log stays or no new one can be made, a
// box says why and the run ends there, false, before any table. Then it reports
// every line through the reporter, and appends each to the log. A table
// that is left as it was lets the run go on; one that had to be put back ends it.
// The last line says "Import ukončen" only when every chosen table was converted,
// which is also when it gives true.
bool Run(const Job& job, const std::set<TableId>& chosen, const std::string& logPath, Reporter& reporter);

} // namespace convert
