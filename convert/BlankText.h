#pragma once
// Blank: empty, or only bytes 0 to 32. The old records pad texts with blanks and
// control bytes; such a text says nothing.
#include <string>

#include "support/Trim.h"

namespace convert {

inline bool IsBlank(const std::string& text) { return support::Trim(text).empty(); }

} // namespace convert
