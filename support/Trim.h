#pragma once
// Trimming as the old texts need it: blanks and control characters (every byte up
// to 0x20) go at both ends; bytes above 0x7F are letters of Windows-1250 and stay.
#include <string>
#include <string_view>

namespace support {

inline bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// True when nothing is left after trimming (the text is only blanks and control
// characters, or empty); made without the trimmed copy.
inline bool TrimsToNothing(std::string_view text) {
    for (const char c : text)
        if (!IsBlankOrControl(c)) return false;
    return true;
}

inline std::string Trim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlankOrControl(text[first])) ++first;
    while (last > first && IsBlankOrControl(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

} // namespace support
