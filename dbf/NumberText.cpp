#include "dbf/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dbf {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value's binary expansion written out in full: every binary fraction has a
// finite decimal one, with as many decimals as the value has fraction bits. Values
// far below half a unit of the last wanted decimal round to zero and are not
// expanded (a subnormal would need some 16000 digits).
std::string ExactText(long double value, int decimals) {
    int exponent = 0;
    std::frexp(value, &exponent);
    if (value == 0 || exponent < -(4 * decimals + 8)) return "0";
    const int fractionDigits = std::max(0, std::numeric_limits<long double>::digits - exponent);
    // Integer digits: at most exponent * log10(2) + 1; then sign, point and decimals,
    // with room for a decimal mark of several bytes (see below).
    const int integerDigits = std::max(exponent, 1) * 30103 / 100000 + 2;
    std::string buffer(static_cast<std::size_t>(integerDigits + fractionDigits + 16), '\0');
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, fractionDigits);
    if (result.ec != std::errc()) return "0";
    buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
    // MinGW's library writes a long double through the C library's printf, which
    // puts the process locale's decimal mark (a Czech comma) between the integer
    // digits and the fraction: whatever stands there becomes the point.
    if (fractionDigits > 0) {
        const std::size_t fractionAt = buffer.size() - static_cast<std::size_t>(fractionDigits);
        std::size_t markAt = fractionAt;
        while (markAt > 0 && !IsDigit(buffer[markAt - 1])) --markAt;
        if (markAt < fractionAt) {
            buffer[markAt] = '.';
            buffer.erase(markAt + 1, fractionAt - markAt - 1);
        }
    }
    return buffer;
}

std::string PadLeft(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string Overflow(int width) { return std::string(static_cast<std::size_t>(std::max(width, 0)), '*'); }

int DecimalsOf(std::string_view text) {
    const auto point = text.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

}  // namespace

bool IsPlainDecimal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

std::string RoundDecimalText(std::string_view text, int decimals) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    std::string integer(text.substr(0, point));
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (decimals < 0) decimals = 0;

    // Kept digits as one string; the first dropped digit decides (the text is exact,
    // so a 5 there means at least half a unit: away from zero).
    std::string digits = integer;
    const auto kept = std::min(fraction.size(), static_cast<std::size_t>(decimals));
    digits.append(fraction.substr(0, kept));
    digits.append(static_cast<std::size_t>(decimals) - kept, '0');
    if (fraction.size() > kept && fraction[kept] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(0, 1, '1');
        else
            ++digits[i - 1];
    }

    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    const auto firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    std::string result = whole;
    if (decimals > 0) result += '.' + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    if (negative && digits.find_first_not_of('0') != std::string::npos) result.insert(0, 1, '-');
    return result;
}

std::string FixedText(long double value, int decimals) {
    if (!std::isfinite(value)) return {};
    if (decimals < 0) decimals = 0;
    return RoundDecimalText(ExactText(value, decimals), decimals);
}

std::string FitNumberText(std::string_view text, int width) {
    if (static_cast<int>(text.size()) <= width) return PadLeft(std::string(text), width);
    // Leading blanks are no part of the number.
    const auto first = text.find_first_not_of(' ');
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    if (static_cast<int>(text.size()) <= width) return PadLeft(std::string(text), width);
    if (IsPlainDecimal(text)) {
        for (int d = DecimalsOf(text) - 1; d >= 0; --d) {
            std::string rounded = RoundDecimalText(text, d);
            if (static_cast<int>(rounded.size()) <= width) return PadLeft(std::move(rounded), width);
        }
    }
    return Overflow(width);
}

std::string FitNumber(long double value, int decimals, int width) {
    if (!std::isfinite(value)) return Overflow(width);
    if (decimals < 0) decimals = 0;
    // Each try rounds the exact value, never an already rounded text.
    const std::string exact = ExactText(value, decimals);
    for (int d = decimals; d >= 0; --d) {
        std::string text = RoundDecimalText(exact, d);
        if (static_cast<int>(text.size()) <= width) return text;
    }
    return Overflow(width);
}

std::int32_t WholeNumberOrZero(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return 0;
    return value;
}

}  // namespace dbf
