#pragma once
// Copying, emptying, deleting and appending to files by Windows path.
#include <string>

namespace support {

// Deletes the file; on any failure (absence included) beeps.
void EraseFile(const std::string& fileName);
// Copies the whole source over the destination; true when every byte was copied.
bool CopyDataFile(const std::string& source, const std::string& destination);
// Creates the file or cuts it to length 0; true when it now exists with length 0.
bool CreateEmptyFile(const std::string& fileName);
// Appends the line and CR LF, creating the file; failures are swallowed.
void AppendLine(const std::string& line, const std::string& fileName);

} // namespace support
