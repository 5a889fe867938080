#pragma once
// The system's words for the failure just seen, or a plain "the write failed"
// when the system gave none.
#include <string>

namespace convert {

std::string FailureReason();

} // namespace convert
