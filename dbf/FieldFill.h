#pragma once
// Filling the few bytes of a field. A field is short (a few to some tens of bytes),
// where a string instruction or a library call costs more than the bytes: the
// fill is done in 8-byte stores, the last one overlapping where the length asks.
// (Compilers turn a plain fill loop back into memset; the empty asm statement
// hides the stored value from them, and costs nothing.)
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dbf {

inline void FillField(char* at, std::size_t n, char c) {
    std::uint64_t eight = 0x0101010101010101u * static_cast<unsigned char>(c);
    if (n >= 8) {
        char* const last = at + n - 8;
        for (; at < last; at += 8) {
#if defined(__GNUC__)
            __asm__("" : "+r"(eight));
#endif
            std::memcpy(at, &eight, 8);
        }
        std::memcpy(last, &eight, 8);
        return;
    }
    if (n >= 4) {
        std::memcpy(at, &eight, 4);
        std::memcpy(at + n - 4, &eight, 4);
        return;
    }
    if (n >= 2) {
        std::memcpy(at, &eight, 2);
        std::memcpy(at + n - 2, &eight, 2);
    } else if (n == 1) {
        *at = c;
    }
}

// A field's few bytes copied the same way: a call, or the string instruction that
// compilers put in its place, costs more than the bytes.
inline void CopyField(char* to, const char* from, std::size_t n) {
    if (n >= 8) {
        char* const last = to + n - 8;
        const char* const lastFrom = from + n - 8;
        for (; to < last; to += 8, from += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, from, 8);
#if defined(__GNUC__)
            __asm__("" : "+r"(eight));
#endif
            std::memcpy(to, &eight, 8);
        }
        std::uint64_t eight;
        std::memcpy(&eight, lastFrom, 8);
        std::memcpy(last, &eight, 8);
        return;
    }
    if (n >= 4) {
        std::uint32_t first, end;
        std::memcpy(&first, from, 4);
        std::memcpy(&end, from + n - 4, 4);
        std::memcpy(to, &first, 4);
        std::memcpy(to + n - 4, &end, 4);
        return;
    }
    if (n >= 2) {
        std::uint16_t first, end;
        std::memcpy(&first, from, 2);
        std::memcpy(&end, from + n - 2, 2);
        std::memcpy(to, &first, 2);
        std::memcpy(to + n - 2, &end, 2);
    } else if (n == 1) {
        *to = *from;
    }
}

// A text that fits, right-aligned in a field of `width` bytes: blanks on the left.
inline void FillRightAligned(char* at, std::size_t width, std::string_view text) {
    const std::size_t pad = width - text.size();
    FillField(at, pad, ' ');
    CopyField(at + pad, text.data(), text.size());
}

// A text left-aligned in a field of `width` bytes: without its trailing blanks,
// cut at the width, blanks after it.
inline void PlaceLeftAligned(char* at, std::size_t width, std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    if (n > width) n = width;
    CopyField(at, text.data(), n);
    FillField(at + n, width - n, ' ');
}

}  // namespace dbf
