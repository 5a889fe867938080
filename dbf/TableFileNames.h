#pragma once
// The companion files of a data file and the bare file name, by Windows path rules.
#include <string>

namespace dbf {

// The path with the extension of its last component replaced; a name without an
// extension gets it appended. "C:\D\EVIDENCE.DBF", ".idx" -> "C:\D\EVIDENCE.idx".
std::string ChangeExtension(const std::string& path, const std::string& extension);
// The name after the last folder separator or drive colon.
std::string BareFileName(const std::string& path);

}  // namespace dbf
