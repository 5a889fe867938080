#pragma once
// Parts of a Windows path: the extension, a companion file's name, the bare file
// name and its folder.
#include <string>

namespace support {

// The path with the extension of its last component replaced; a name without an
// extension gets it appended. "C:\D\EVIDENCE.DBF", ".idx" -> "C:\D\EVIDENCE.idx".
std::string ChangeExtension(const std::string& path, const std::string& extension);
// The extension of the last component with its dot ("" when it has none).
std::string FileExtension(const std::string& path);
// The name after the last folder separator or drive colon.
std::string BareFileName(const std::string& path);
// What comes before that name: the folder with its separator ("" when none).
std::string FileFolder(const std::string& path);

}  // namespace support
