#pragma once
// The support routines' own texts, in Windows-1250.
#include <string>

namespace support::texts {

const std::string& WarningCaption();
const std::string& FloatOverflowMessage();

} // namespace support::texts
