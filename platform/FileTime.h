#pragma once
// When a file's content last changed, as a local date-time (days from 30 December
// 1899, see Clock.h): what a person compares with the file manager's column.
#include <optional>
#include <string>

namespace platform {

// Nothing when the file cannot be asked (missing, no access).
std::optional<double> LastWriteTime(const std::string& winPath);

} // namespace platform
