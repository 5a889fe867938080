#pragma once
#include <string>
#include "platform/Exception.h"

namespace support {

// Raised for a value too large for a 6-byte real.
class FloatOverflow : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A decimal number with a comma or a point, rounded to what a 6-byte real holds.
// Never fails on a malformed text (it reads the longest number at the start).
long double StrToFloatDot(const std::string& text);

} // namespace support
