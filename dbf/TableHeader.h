#pragma once
// The 32-byte header at the start of a data file. Numbers are little-endian; use
// the accessors, never the raw bytes, for them.
#include <cstdint>
#include "support/ByteOrder.h"

struct TableHeader {
    std::uint8_t version = 0;     // high four bits 1000: the table has a memo file
    std::uint8_t year = 0;        // year of the last update, reduced by 100 while above 100
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t recordCount[4] = {};
    std::uint8_t headerLength[2] = {};
    std::uint8_t recordLength[2] = {};
    std::uint8_t reserved[20] = {};

    std::int32_t RecordCount() const { return byteorder::GetI32(recordCount); }
    void SetRecordCount(std::int32_t n) { byteorder::PutI32(recordCount, n); }
    std::uint16_t HeaderLength() const { return byteorder::GetU16(headerLength); }
    void SetHeaderLength(std::uint16_t n) { byteorder::PutU16(headerLength, n); }
    std::uint16_t RecordLength() const { return byteorder::GetU16(recordLength); }
    void SetRecordLength(std::uint16_t n) { byteorder::PutU16(recordLength, n); }
    bool HasMemo() const { return (version & 0xF0) == 0x80; }
};
static_assert(sizeof(TableHeader) == 32, "a table header is 32 bytes");

// The year byte of a header written in the given year: 1999 -> 99, 2000 -> 100, 2001 -> 1.
inline std::uint8_t HeaderYearByte(int year) {
    while (year > 100) year -= 100;
    return static_cast<std::uint8_t>(year);
}
