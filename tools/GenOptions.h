#pragma once
// The command line of the generator:
//   konverze_gendata <folder> [--scale N] [--seed S] [--agenda]
//                    [--nadresy N] [--users N] [--fuhrady N] [--headers N]
//                    [--headers-arc N] [--history N] [--history-arc N]
//   konverze_gendata --help
// --scale multiplies the demo counts; a count given for one file overrides it.
#include <optional>
#include <string>
#include <vector>

#include "tools/World.h"

namespace gendata {

struct GenOptions {
    std::string folder;
    World world;
    bool agenda = false;  // also write the agenda's index files
    bool help = false;    // only the usage and what the options do
};

extern const char* const GenUsage;
extern const char* const GenHelp;  // follows GenUsage for --help

// Empty with a message in `error` when the arguments are wrong.
std::optional<GenOptions> ParseGenOptions(const std::vector<std::string>& args, std::string& error);

} // namespace gendata
