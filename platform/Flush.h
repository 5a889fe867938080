#pragma once
// Makes what was written survive a power cut: a file's data on the disk, and a
// folder's entries (files created, renamed or deleted in it). Paths in Windows
// form. Each call reaches the test point Flush first.
#include <string>

#include "platform/Result.h"

namespace platform {

// The file's data and size on the disk (fsync; FlushFileBuffers on Windows).
// A failure when the file cannot be opened or the system reports a failure.
Result FlushFile(const std::string& winPath);
// The folder's entries on the disk (fsync of the folder). Windows keeps a
// folder's entries durable by itself: there it only checks that the folder exists.
Result FlushFolder(const std::string& winPath);

} // namespace platform
