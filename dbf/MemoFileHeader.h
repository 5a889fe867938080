#pragma once
// The first block of a memo file: the number of the next free block in its first
// four bytes (little-endian), zero bytes after them.
#include <array>
#include <cstddef>
#include <cstdint>

#include "dbf/FormatLimits.h"
#include "support/ByteOrder.h"

struct MemoFileHeader : std::array<std::uint8_t, MemoBlockSize> {
    static constexpr std::size_t NextFreeBlockBytes = 4;

    std::int32_t NextFreeBlock() const { return byteorder::GetI32(data()); }
    void SetNextFreeBlock(std::int32_t block) { byteorder::PutI32(data(), block); }
};

static_assert(sizeof(MemoFileHeader) == MemoBlockSize, "a memo file's header is one block");
