#pragma once
// Copying, emptying, deleting and appending to files by Windows path.
#include <functional>
#include <string>

#include "platform/Folders.h"
#include "platform/Result.h"

namespace platform {
class Sha256;
}

namespace support {

// Deletes the file; a failure also when it is missing.
platform::Result EraseFile(const std::string& fileName);
// Copies the whole source over the destination; a failure unless every byte was
// copied. A large file is copied in blocks, and stopRequested (when given) is
// asked between two of them: true ends the copy there, a failure, with the
// destination cut short. With a fingerprint, every byte copied is added to it on
// its way, so that the copy's fingerprint costs no second reading.
platform::Result CopyDataFile(const std::string& source, const std::string& destination,
                              const std::function<bool()>& stopRequested = {},
                              platform::Sha256* fingerprint = nullptr);
// Creates the file or cuts it to length 0.
platform::Result CreateEmptyFile(const std::string& fileName);
// Appends the line and CR LF, creating the file.
platform::Result AppendLine(const std::string& line, const std::string& fileName);
// Puts the bytes in place of the file whole or not at all: written under a
// temporary name (fileName + ".part"), flushed, renamed over the file and the
// folder flushed. The failure of the step that failed; the file is then as it was.
// `rename` puts the temporary file in place (a caller may give one that waits for
// a file held for a moment).
using RenameStep = platform::Result (*)(const std::string& from, const std::string& to);
platform::Result ReplaceFileWhole(const std::string& fileName, const std::string& bytes,
                                  RenameStep rename = platform::RenameFile);
// Creates (or empties) the file and writes the bytes into it, unflushed.
platform::Result WriteSmallFile(const std::string& fileName, const std::string& bytes);

} // namespace support
