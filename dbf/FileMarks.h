#pragma once
// Bytes with a meaning of their own in the table's files, and the numbers of the
// table's open modes.
#include <cstdint>

#include "platform/File.h"

// After the last record of a data file, twice after each memo text, and after the
// key expression of an index file written anew.
constexpr char EndOfFileMark = 0x1A;

// The table's OpenMode: shared with other programs for all normal work, exclusive
// only while it is emptied. The numbers are the platform's sharing modes.
constexpr std::uint16_t SharedOpenMode = static_cast<std::uint16_t>(platform::Share::DenyNone);
constexpr std::uint16_t ExclusiveOpenMode = static_cast<std::uint16_t>(platform::Share::Exclusive);
