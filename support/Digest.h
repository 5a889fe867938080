#pragma once
// A 64-bit digest of byte runs: enough to tell that bytes read back are the bytes
// written, cheap enough to run over every record written. Not a defence against
// anyone who wants a collision. Kept in memory only, never stored.
//
// Four lanes take the eight-byte words of a run in turn (word i goes to lane i mod
// 4), so that four multiply chains run side by side instead of one; the run's
// length closes it in lane 0. Every step is a bijection of the lane for a given
// word, so runs that differ in one word always digest apart.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace support {

class Digest {
public:
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        const std::size_t length = n;
        // The lanes in locals: the bytes read may be anywhere, even in this object.
        std::array<std::uint64_t, 4> lanes = lanes_;
        for (; n >= 32; p += 32, n -= 32) {
            lanes[0] = Mix(lanes[0], Word(p));
            lanes[1] = Mix(lanes[1], Word(p + 8));
            lanes[2] = Mix(lanes[2], Word(p + 16));
            lanes[3] = Mix(lanes[3], Word(p + 24));
        }
        std::size_t lane = 0;
        for (; n >= 8; p += 8, n -= 8, ++lane) lanes[lane] = Mix(lanes[lane], Word(p));
        if (n > 0) {
            std::uint64_t tail = 0;
            std::memcpy(&tail, p, n);
            lanes[lane] = Mix(lanes[lane], tail);
        }
        // The length closes each run, so that runs cut elsewhere, or a tail with
        // zero bytes added, digest apart.
        lanes[0] = Mix(lanes[0], static_cast<std::uint64_t>(length));
        lanes_ = lanes;
    }
    void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }

    std::uint64_t Value() const {
        std::uint64_t value = Mix(Mix(Mix(lanes_[0], lanes_[1]), lanes_[2]), lanes_[3]);
        value ^= value >> 31;
        return value * 0x94D049BB133111EBULL;
    }

private:
    static std::uint64_t Word(const unsigned char* p) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        return word;
    }
    static std::uint64_t Mix(std::uint64_t state, std::uint64_t word) {
        state ^= word * 0x9E3779B97F4A7C15ULL;
        return ((state << 29) | (state >> 35)) * 0xBF58476D1CE4E5B9ULL;
    }

    std::array<std::uint64_t, 4> lanes_{0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                                         0x082EFA98EC4E6C89ULL};
};

} // namespace support
