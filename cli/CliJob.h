#pragma once
// From the command line's options to what the core needs: the job, the log and
// the tables, with the same folder rules as the window.
#include <set>
#include <string>

#include "cli/CliOptions.h"
#include "convert/Job.h"
#include "convert/Tables.h"

namespace cli {

struct CliJob {
    convert::Job job;
    std::string logPath;
    std::set<convert::TableId> tables;
};

struct ResolvedJob {
    CliJob run;
    std::string error;  // empty when every folder and the agenda were found
};

// appDir is the program's folder, Windows form ending in a backslash.
ResolvedJob ResolveJob(const CliOptions& options, const std::string& appDir);

} // namespace cli
