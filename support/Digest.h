#pragma once
// A 64-bit digest of byte runs, eight bytes per step: enough to tell that bytes
// read back are the bytes written, cheap enough to run over every record written.
// Not a defence against anyone who wants a collision.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace support {

class Digest {
public:
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        // The length closes each run, so that runs cut elsewhere digest apart.
        Mix(tail ^ (static_cast<std::uint64_t>(n) << 56));
    }
    void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }

    std::uint64_t Value() const { return state_; }

private:
    void Mix(std::uint64_t word) {
        state_ ^= word * 0x9E3779B97F4A7C15ULL;
        state_ = ((state_ << 29) | (state_ >> 35)) * 0xBF58476D1CE4E5B9ULL;
    }

    std::uint64_t state_ = 0x243F6A8885A308D3ULL;
};

} // namespace support
