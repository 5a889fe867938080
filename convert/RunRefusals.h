#pragma once
// What a run refuses before it touches anything, because it would destroy files:
// a target folder that is the templates' folder (every later agenda would start
// from one firm's records), and a log that would overwrite a file that is no log
// of this program, or take the place of an old file, a table's file or a template;
// the same for a copy of the transfer protocol.
#include <optional>
#include <string>

#include "convert/Job.h"

namespace convert {

// The words of the box that refuses the run, paths as the host shows them;
// nothing when the run may start. Folders are compared by what they are, not by
// how they are spelled.
std::optional<std::string> TemplatesRefusal(const Job& job);
// For a log that the user names (the window's is its own import.log).
std::optional<std::string> LogRefusal(const Job& job, const std::string& logPath);
// For a copy of the transfer protocol that the user names: refused as a log is
// (a protocol of this program in its place is written afresh), and when it is the
// run's log.
std::optional<std::string> ProtocolCopyRefusal(const Job& job, const std::string& copyPath, const std::string& logPath);

} // namespace convert
