#pragma once
// The operating system's own words for the error of the call that failed last on
// this thread (errno, GetLastError), in Windows-1250; empty when it reports none.
// Read at once after the call that failed, by Result::SystemFailure.
#include <string>

namespace platform {

std::string LastSystemErrorText();

} // namespace platform
