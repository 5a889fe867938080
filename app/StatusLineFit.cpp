#include "app/StatusLineFit.h"

namespace {

// The longest head of the line that fits with the ellipsis and the tail; the
// widths grow with the head, so the longest is found by halving.
std::u16string LongestHead(const std::u16string& line, std::size_t headMax, const std::u16string& rest,
                           const std::function<bool(const std::u16string&)>& fits, bool& found) {
    std::size_t low = 0;
    std::size_t high = headMax;
    found = fits(rest);
    if (!found) return {};
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (fits(line.substr(0, middle) + rest))
            low = middle;
        else
            high = middle - 1;
    }
    return line.substr(0, low) + rest;
}

} // namespace

std::u16string FittedStatusLine(const std::u16string& line, const std::u16string& ellipsis,
                                const std::function<bool(const std::u16string&)>& fits) {
    if (fits(line)) return line;
    bool found = false;
    // The last word with the blank before it; a line of one word has none.
    const std::size_t blank = line.find_last_of(u' ');
    if (blank != std::u16string::npos && blank > 0) {
        const std::u16string rest = ellipsis + line.substr(blank);
        const std::u16string shortened = LongestHead(line, blank, rest, fits, found);
        // A head shorter than what follows it would no longer say what happened.
        if (found && shortened.size() >= 2 * rest.size()) return shortened;
    }
    const std::u16string shortened = LongestHead(line, line.size(), ellipsis, fits, found);
    return found ? shortened : std::u16string();
}
