#pragma once
// Blank: empty, or only bytes 0 to 32. The old records pad texts with blanks and
// control bytes; such a text says nothing.
#include <string_view>

#include "support/Trim.h"

namespace convert {

inline bool IsBlank(std::string_view text) { return support::TrimsToNothing(text); }

} // namespace convert
