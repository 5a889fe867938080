#pragma once
// The 32-byte header at the start of a data file. Numbers are little-endian; use
// the accessors, never the raw bytes, for them.
#include <cstddef>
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
    std::uint8_t reserved[17] = {};
    // The code page of the texts as dBase marks it; other programs read the Czech
    // letters right only when it is set. The table keeps it as it finds it.
    std::uint8_t languageDriver = 0;
    std::uint8_t reserved2[2] = {};

    std::int32_t RecordCount() const { return byteorder::GetI32(recordCount); }
    void SetRecordCount(std::int32_t n) { byteorder::PutI32(recordCount, n); }
    std::uint16_t HeaderLength() const { return byteorder::GetU16(headerLength); }
    void SetHeaderLength(std::uint16_t n) { byteorder::PutU16(headerLength, n); }
    std::uint16_t RecordLength() const { return byteorder::GetU16(recordLength); }
    void SetRecordLength(std::uint16_t n) { byteorder::PutU16(recordLength, n); }
    bool HasMemo() const { return (version & 0xF0) == 0x80; }
};
static_assert(sizeof(TableHeader) == 32, "a table header is 32 bytes");
static_assert(offsetof(TableHeader, languageDriver) == 29, "the language driver mark is byte 29");

// The language driver mark of Windows-1250, the code page of every text we write.
constexpr std::uint8_t LanguageDriverCp1250 = 0xC8;

// The year byte of a header written in the given year: 1999 -> 99, 2000 -> 100, 2001 -> 1.
inline std::uint8_t HeaderYearByte(int year) {
    while (year > 100) year -= 100;
    return static_cast<std::uint8_t>(year);
}
