/*
 * Judges the text in a number field by working out independently what it may hold, and stops the
 * run where the two disagree. One check starts from a text, the other from a long double. Both
 * read the stored digits back with DecimalValue and allow half a unit of the last decimal shown.
 */
#include "fuzz/NumberChecks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dbf/NumberText.h"
#include "fuzz/FuzzSupport.h"
#include "support/Trim.h"

namespace fuzz {

// from_chars takes no leading plus, so it is skipped here. A text that does not parse leaves 0.
long double DecimalValue(const std::string& text) {
    const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    long double value = 0;
    std::from_chars(first, text.data() + text.size(), value);
    return value;
}

void CheckFittedText(const std::string& stored, const std::string& text) {
    const std::size_t width = stored.size();
    // Blanks in front are no part of the number.
    const std::string number = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    // A text that fits keeps its own leading blanks. In a field of 3, "  12" is too long, so "12"
    // is measured instead and " 12" expected.
    const std::string& fits = text.size() <= width ? text : number;
    if (fits.size() <= width) {
        FUZZ_CHECK(stored == std::string(width - fits.size(), ' ') + fits, "[" + text + "] padded to [" + stored + "]");
        return;
    }
    if (stored == std::string(width, '*')) return;
    const std::string kept = support::Trim(stored);
    FUZZ_CHECK(dbf::IsPlainDecimal(number) && dbf::IsPlainDecimal(kept), "[" + text + "] cut into [" + stored + "]");
    const std::size_t point = kept.find('.');
    const int shown = point == std::string::npos ? 0 : static_cast<int>(kept.size() - point - 1);
    // With two decimals shown this is about 0.005, so 12.345 may be stored as 12.34 or 12.35. The
    // two tiny terms absorb long double rounding.
    const long double tolerance =
        0.5L * std::pow(10.0L, -shown) * (1 + 1e-15L) + std::fabs(DecimalValue(number)) * 1e-18L;
    FUZZ_CHECK(std::fabs(DecimalValue(kept) - DecimalValue(number)) <= tolerance,
               "[" + text + "] rounded to [" + stored + "]");
}

void CheckFittedNumber(const std::string& raw, long double value, int decimals) {
    const std::size_t width = raw.size();
    // Rounding comes before counting: 9.7 needs two places, while -0.4 becomes 0 and needs no
    // sign.
    const long double whole = std::round(std::fabs(value));
    // The integer part alone, sign included, decides whether anything fits.
    char digits[5000];
    // Infinities and not-a-number are treated as too wide, so stars are expected for them.
    const auto written = std::isfinite(value)
                             ? std::to_chars(digits, digits + sizeof digits, whole, std::chars_format::fixed, 0)
                             : std::to_chars_result{digits, std::errc::value_too_large};
    const std::size_t needed = static_cast<std::size_t>(written.ptr - digits) + (value < 0 && whole != 0 ? 1 : 0);
    if (written.ec != std::errc() || needed > width) {
        FUZZ_CHECK(raw == std::string(width, '*'), "a number too wide is not stars: [" + raw + "]");
        return;
    }
    const std::string text = support::Trim(raw);
    FUZZ_CHECK(!text.empty() && raw.compare(width - text.size(), text.size(), text) == 0 &&
                   raw.find_first_not_of(' ') == width - text.size(),
               "number not right-aligned: [" + raw + "]");
    FUZZ_CHECK(dbf::IsPlainDecimal(text) && text[0] != '+', "not a number: [" + raw + "]");
    const std::size_t point = text.find('.');
    const int shown = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    FUZZ_CHECK(shown <= std::max(decimals, 0) && (point == std::string::npos || shown > 0),
               "decimals of [" + raw + "]");
    // "-0.00" has no other character than these three and fails; "-0.01" passes.
    FUZZ_CHECK(text.find_first_not_of("-0.") != std::string::npos || text[0] != '-', "negative zero [" + raw + "]");
    // The decimals shown, not those asked for, set the tolerance, so a number shortened to fit is
    // judged by what is left.
    const long double tolerance = 0.5L * std::pow(10.0L, -shown) * (1 + 1e-15L) + std::fabs(value) * 1e-18L;
    FUZZ_CHECK(std::fabs(DecimalValue(text) - value) <= tolerance, "[" + raw + "] is not the value rounded");
}

}  // namespace fuzz
