/*
 * Cuts texts into lines and separated items by scanning from the start at each call, and pads
 * numbers and folder paths. GetItem relies on CountSep for its range check, so the two must agree
 * on what counts as an item; SplitItems counts differently at the end of a text.
 */
#include "support/Text.h"

namespace support {

std::string ExtractLine(const std::string& text, std::uint8_t n) {
    std::string line;
    std::size_t pos = 0;  // start of the remaining text
    for (unsigned i = 0; i < n; ++i) {
        if (pos >= text.size()) return {};
        std::size_t cr = text.find('\r', pos);
        if (cr == std::string::npos) {
            line = text.substr(pos);
            pos = text.size();
            continue;
        }
        line = text.substr(pos, cr - pos);
        pos = cr + 1;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return line;
}

std::string ZeroPad(std::uint8_t width, std::int32_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string AddBackslash(const std::string& path) {
    if (path.empty() || path.back() == '\\') return path;
    return path + '\\';
}

int CountSep(const std::string& text, char separator) {
    int count = 0;
    for (char c : text)
        if (c == separator) ++count;
    // The last item has no separator after it: "a;b" counts 1 + 1 = 2, "a;" counts 1, and an empty
    // text 0.
    if (!text.empty() && text.back() != separator) ++count;
    return count;
}

std::string GetItem(const std::string& text, std::uint8_t n, char separator) {
    if (n == 0 || CountSep(text, separator) < n) return {};
    std::size_t start = 0;
    // The count check above guarantees n - 1 separators, so find succeeds here; otherwise npos + 1
    // would wrap to 0.
    for (unsigned i = 1; i < n; ++i) start = text.find(separator, start) + 1;
    std::size_t end = text.find(separator, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string GetTabItem(const std::string& text, std::uint8_t n) {
    return GetItem(text, n, '\t');
}

std::vector<std::string> SplitItems(const std::string& text, char separator) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // The last piece is pushed even when empty, so an empty text gives one empty item.
        if (end == std::string::npos) return items;
        start = end + 1;
    }
}

} // namespace support
