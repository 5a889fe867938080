#pragma once
// Base of the exceptions this program raises on purpose. The message is a
// Windows-1250 text, as every text inside the core.
#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A file operation that the caller cannot go on without failed (a write of a
// header, cutting a file). Carries the path for the message.
class FileError : public Exception {
public:
    using Exception::Exception;
};

} // namespace platform
