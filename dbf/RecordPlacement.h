#pragma once
// Where records lie in a data file. Arithmetic is 64-bit; the format addresses
// records with signed 32-bit offsets and counts.
#include <cstdint>
#include <limits>

#include "dbf/TableHeader.h"

namespace dbf {

constexpr std::int64_t MaxFileOffset = std::numeric_limits<std::int32_t>::max();

// Whole records in a file of the size: a partial record at the end, a trailing end
// byte and a file shorter than its header count for nothing.
inline std::int32_t RecordsInFile(std::int64_t fileSize, const TableHeader& header) {
    const std::int64_t recordLength = header.RecordLength();
    if (recordLength == 0 || fileSize <= header.HeaderLength()) return 0;
    const std::int64_t count = (fileSize - header.HeaderLength()) / recordLength;
    return static_cast<std::int32_t>(count > MaxFileOffset ? MaxFileOffset : count);
}

// Offset of record n (from 1).
inline std::int64_t RecordOffset(const TableHeader& header, std::int64_t recNo) {
    return header.HeaderLength() + (recNo - 1) * static_cast<std::int64_t>(header.RecordLength());
}

}  // namespace dbf
