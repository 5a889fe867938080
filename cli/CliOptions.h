#pragma once
// The command line of konverze-cli, read into a plain value. Texts are
// Windows-1250, as the core keeps them.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "convert/Tables.h"

namespace cli {

struct CliOptions {
    bool help = false;
    bool version = false;
    std::optional<std::string> agenda;     // --agenda N: the first item of a line of zavody.ini
    std::optional<std::string> target;     // --target DIR
    std::optional<std::string> source;     // --source DIR
    std::optional<std::string> templates;  // --templates DIR
    std::optional<std::string> log;        // --log FILE
    std::optional<std::string> protocol;   // --protokol, --protocol FILE: a copy of the transfer protocol
    bool overwrite = false;
    bool append = false;
    bool keepDeleted = false;
    bool trial = false;  // --zkouska, --dry-run: report what a run would do, write nothing
    bool again = false;   // --znovu, --again: records the agenda's history shows in a table are added again
    bool resume = false;  // --pokracovat, --resume: the tables that remain of the last run, with its choices
    std::set<convert::TableId> tables;
};

// The options, or the one-line message of what is wrong (and what would be right).
struct ParsedCommandLine {
    CliOptions options;
    std::string error;  // empty when the command line is right
};
// `held` tells for each argument whether it came through in Windows-1250 whole
// (platform::ConsoleArguments); empty: all of them did.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, const std::vector<bool>& held = {});

} // namespace cli
