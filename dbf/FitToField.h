#pragma once
// How a text takes a field's width in a record (and in an index entry): trailing
// blanks go, then a right-aligned field (N, M) gets blanks in front and loses its
// leftmost characters when too long; any other field gets blanks behind and is cut
// at its length.
#include <cstddef>
#include <string>
#include <string_view>

inline std::string FitToField(std::string_view text, std::size_t length, bool alignRight) {
    std::size_t used = text.size();
    while (used > 0 && text[used - 1] == ' ') --used;
    text = text.substr(0, used);
    if (text.size() >= length) {
        return std::string(alignRight ? text.substr(text.size() - length) : text.substr(0, length));
    }
    const std::string padding(length - text.size(), ' ');
    return alignRight ? padding + std::string(text) : std::string(text) + padding;
}

// The field types whose texts are aligned right.
inline bool IsRightAligned(char typeLetter) { return typeLetter == 'N' || typeLetter == 'M'; }
