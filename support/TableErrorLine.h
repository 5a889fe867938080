#pragma once
#include <string>

namespace support {

// The line both file modules report a failure with: the local date and time as
// "dd.mm.yyyy hh:mm:ss - ", then "- Vyskytla se chyba při ", the operation word,
// " tabulky: " and the file's path.
std::string TableErrorLine(const std::string& operation, const std::string& fileName);

} // namespace support
