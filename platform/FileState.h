#pragma once
// What the system says of a file or folder without opening its data: whether it
// is there, whether it is a link, its size, when it last changed and on which file
// system it lives. Paths in Windows form.
#include <cstdint>
#include <string>

#include "platform/Result.h"

namespace platform {

struct FileState {
    bool exists = false;
    bool folder = false;
    // A symbolic link (POSIX) or a reparse point (Windows), looked at itself.
    bool link = false;
    // How many names the file has: more than one for a hard link.
    std::int64_t names = 0;
    std::int64_t size = 0;
    // Time of last change in nanoseconds since 1970 (UTC), as the file system
    // keeps it (its own clock; on a shared folder, the server's).
    std::int64_t changed = 0;
    // The file system (volume) that holds it.
    std::uint64_t volume = 0;
};

// The state of the path itself (a link is not followed). A missing path is a
// success with exists false; a failure when the system cannot say.
Expected<FileState> LookAt(const std::string& winPath);

// The local date-time (a day count, see Clock.h) of a time of last change.
double LocalDateTimeOfChange(std::int64_t changed);

// Writes the bytes at the start of an existing file, so that its time of last
// change becomes the file system's now: a sign of life of the program, not data.
// Past the test points and the planned failures of this layer, so that a sign given
// at any moment changes no test's count of writes.
Result RefreshFile(const std::string& winPath, const std::string& bytes);

} // namespace platform
