#pragma once
// How a text takes a field's width, in the record (PutFieldText) and in an index
// key: trailing blanks go; number and memo fields align right and are never cut
// into another number (FitNumberText); all other fields align left and are cut at
// their length.
#include <string>
#include <string_view>

#include "dbf/NumberText.h"

namespace dbf {

// The text without the blanks that pad a field on the right.
inline std::string_view WithoutTrailingBlanks(std::string_view text) {
    const auto used = text.find_last_not_of(' ');
    return text.substr(0, used == std::string_view::npos ? 0 : used + 1);
}

inline std::string FitToField(std::string_view text, char typeLetter, int length) {
    text = WithoutTrailingBlanks(text);
    if (typeLetter == 'N' || typeLetter == 'M') return FitNumberText(text, length);
    std::string stored(text.substr(0, static_cast<std::size_t>(length)));
    stored.resize(static_cast<std::size_t>(length), ' ');
    return stored;
}

}  // namespace dbf
