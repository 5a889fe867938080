#pragma once
#include <optional>
#include <string>

namespace support {

// A decimal number with a comma or a point, rounded to what a 6-byte real holds;
// none for a value too large for it. A malformed text gives the longest number
// at its start.
std::optional<long double> StrToFloatDot(const std::string& text);

} // namespace support
