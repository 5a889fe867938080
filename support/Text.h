#pragma once
// Splitting texts into lines and items, padding numbers, folder paths.
#include <cstdint>
#include <string>
#include <vector>

namespace support {

// The N-th line (from 1); a line ends at CR, with a LF right after it belonging to
// the line end; a lone LF is an ordinary character.
std::string ExtractLine(const std::string& text, std::uint8_t n);
// Decimal digits zero-padded on the left to the width; longer texts unchanged.
std::string ZeroPad(std::uint8_t width, std::int32_t number);
// Appends a backslash unless the path is empty or already ends in one.
std::string AddBackslash(const std::string& path);
// Number of items; a separator at the very end does not open a further item.
int CountSep(const std::string& text, char separator);
// The N-th item (from 1), untrimmed; empty when there are fewer items.
std::string GetItem(const std::string& text, std::uint8_t n, char separator);
std::string GetTabItem(const std::string& text, std::uint8_t n);
// Every item, a separator at the very end opening an empty one: "a\t\tb" gives
// "a", "", "b".
std::vector<std::string> SplitItems(const std::string& text, char separator);

} // namespace support
