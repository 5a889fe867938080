#pragma once
// Work the table cannot do (a write to read-only data, an emptying without
// exclusive access) fails in the table's own words, followed in brackets by the
// failure behind the refusal when one is known: the opening for writing that
// left the data read-only, the opening that exclusive access needed.
#include <string>

#include "platform/Result.h"

namespace dbf {

inline platform::Result Refusal(const std::string& words, const platform::Result& cause) {
    return platform::Result::Failure({}, cause ? words : words + " (" + cause.Reason() + ")");
}

} // namespace dbf
