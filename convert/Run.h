#pragma once
// One conversion run: a fresh log, its header lines, the chosen tables in the fixed
// order, each under its under-way line, and the closing lines.
#include <set>
#include <string>

#include "convert/Job.h"
#include "convert/Reporter.h"
#include "convert/Tables.h"

namespace convert {

// Deletes the log at logPath (a beep when it cannot be deleted, absence included),
// then reports every line through the reporter, which writes the log. An exception
// of a converter ends the run where it is raised and passes on. True when every
// chosen table was converted to its end.
bool Run(const Job& job, const std::set<TableId>& chosen, const std::string& logPath, Reporter& reporter);

} // namespace convert
