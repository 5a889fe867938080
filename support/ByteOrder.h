/*
 * Builds and splits numbers one byte at a time with shifts, so the result does not depend on the
 * host's byte order and the pointer needs no alignment. Each Get function undoes the Put function
 * of the same width. No length is checked: the caller must provide 2, 4 or 8 bytes.
 */
#pragma once
// Little-endian numbers in byte buffers: every multi-byte number of the table,
// memo and index files, and of the old records.
#include <cstdint>
#include <cstring>

namespace byteorder {

inline std::uint16_t GetU16(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
inline std::int32_t GetI32(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    // Widened to unsigned before shifting, because a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int. Four bytes of 0xFF give -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                     (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}
inline void PutU16(void* p, std::uint16_t v) {
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
}
inline void PutI32(void* p, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}
inline double GetDouble(const void* p) {
    std::uint64_t bits = 0;
    const auto* b = static_cast<const unsigned char*>(p);
    // Goes from the last byte down, so that b[0] ends in the lowest eight bits.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
inline void PutDouble(void* p, double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    auto* b = static_cast<unsigned char*>(p);
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(bits >> (8 * i));
}

} // namespace byteorder
