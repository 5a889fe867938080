#pragma once
// The support routines' own texts, in Windows-1250.
#include <string>

namespace support::texts {

const std::string& WarningCaption();
const std::string& FloatOverflowMessage();
// The two parts of a file module's error line around the operation word.
const std::string& ErrorOccurred();
const std::string& OfTable();

} // namespace support::texts
