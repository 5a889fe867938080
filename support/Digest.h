#pragma once
// A 64-bit digest of byte runs: enough to tell that bytes read back are the bytes
// written, cheap enough to run over every record written. Not a defence against
// anyone who wants a collision. Kept in memory only, never stored.
//
// Four lanes take the eight-byte words of a run in turn, so that four multiply
// chains run side by side instead of one; the last words of a run and its tail go
// to the lanes in a fixed order for its length, and the length closes it. Every
// step is a bijection of the lane for a given word, and injective in the word for
// a given lane, so that runs of one length that differ in one word always digest
// apart. The lanes stay in registers: a step is one exclusive or, one rotation and
// one multiplication.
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
        std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
        for (; n >= 32; p += 32, n -= 32) {
            a = Mix(a, Word(p));
            b = Mix(b, Word(p + 8));
            c = Mix(c, Word(p + 16));
            d = Mix(d, Word(p + 24));
        }
        if (n >= 8) {
            a = Mix(a, Word(p));
            p += 8;
            n -= 8;
            if (n >= 8) {
                b = Mix(b, Word(p));
                p += 8;
                n -= 8;
                if (n >= 8) {
                    c = Mix(c, Word(p));
                    p += 8;
                    n -= 8;
                }
            }
        }
        if (n > 0) {
            std::uint64_t tail = 0;
            std::memcpy(&tail, p, n);
            d = Mix(d, tail);
        }
        // The length closes each run, so that runs cut elsewhere, or a tail with
        // zero bytes added, digest apart.
        a = Mix(a, static_cast<std::uint64_t>(length));
        lanes_ = {a, b, c, d};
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
        state ^= word;
        return ((state << 29) | (state >> 35)) * 0xBF58476D1CE4E5B9ULL;
    }

    std::array<std::uint64_t, 4> lanes_{0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                                         0x082EFA98EC4E6C89ULL};
};

} // namespace support
