#pragma once
// A status line too long for StatePnl, shortened for both views so that what
// matters stays in sight: its head (what happened, and to which table) as far as
// it fits, then an ellipsis and its last word (a count, how the run ended). The
// whole line stays in the panel's tooltip and in the log.
#include <functional>
#include <string>

// The line as it is when it fits; `fits` measures a candidate in the panel's font.
std::u16string FittedStatusLine(const std::u16string& line, const std::u16string& ellipsis,
                                const std::function<bool(const std::u16string&)>& fits);
