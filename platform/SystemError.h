#pragma once
// The operating system's own words for the error of the call that failed last on
// this thread (errno, GetLastError), in Windows-1250; empty when it reports none.
#include <string>

namespace platform {

std::string LastSystemErrorText();

} // namespace platform

namespace platform {

// Keeps the error of a failed call for LastSystemErrorText while the clean-up
// after it (closing, cutting back) makes calls of its own.
class KeepSystemError {
public:
    KeepSystemError();
    ~KeepSystemError();
    KeepSystemError(const KeepSystemError&) = delete;
    KeepSystemError& operator=(const KeepSystemError&) = delete;

private:
    unsigned long code_;
};

} // namespace platform
