#pragma once
// One 32-byte field descriptor of a data file. The table keeps the field's position
// in the record (from 1, the deletion mark being position 1) in its reserved bytes
// 12 to 15 of its own copy; the file's bytes there are not read.
#include <cstdint>
#include <cstring>
#include <string>
#include "support/ByteOrder.h"

struct FieldDesc {
    char name[11] = {};          // ended by a 0 byte
    char type = 0;               // C N D L M
    std::uint8_t position[4] = {};
    std::uint8_t length = 0;
    std::uint8_t decimals = 0;
    std::uint8_t reserved[14] = {};

    std::string Name() const { return std::string(name, strnlen(name, sizeof name)); }
    std::int32_t Position() const { return byteorder::GetI32(position); }
    void SetPosition(std::int32_t p) { byteorder::PutI32(position, p); }
};
static_assert(sizeof(FieldDesc) == 32, "a field descriptor is 32 bytes");
