#include "support/StrToFloatDot.h"

#include <charconv>
#include <system_error>

#include "support/Real48Round.h"

namespace support {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest number at the start of the text (after blanks), a comma counting as
// the decimal point: sign, digits, point and digits, exponent. The exact grammar is
// checked here rather than left to from_chars, which would also take "inf", "nan".
struct NumberText {
    std::string text;       // for from_chars: point as decimal mark, no '+'
    long decimalPower = 0;  // power of ten of the leading digit, for out-of-range results
    bool allZero = true;
};

NumberText Scan(const std::string& s) {
    NumberText n;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') n.text += '-';
        ++i;
    }
    std::size_t digits = 0;
    std::size_t firstNonZero = std::string::npos;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
        n.text += s[i];
        if (firstNonZero == std::string::npos && s[i] != '0') firstNonZero = i;
    }
    if (firstNonZero != std::string::npos) {
        n.allZero = false;
        n.decimalPower = static_cast<long>(i - firstNonZero) - 1;
    }
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        std::string fraction = ".";
        std::size_t j = i + 1;
        long afterPoint = 0;
        for (; j < s.size() && IsDigit(s[j]); ++j, ++afterPoint) {
            fraction += s[j];
            if (n.allZero && s[j] != '0') {
                n.allZero = false;
                n.decimalPower = -(afterPoint + 1);
            }
        }
        if (digits > 0 || afterPoint > 0) {
            n.text += fraction;
            digits += static_cast<std::size_t>(afterPoint);
            i = j;
        }
    }
    if (digits == 0) {
        n.text.clear();
        return n;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
        if (j < s.size() && IsDigit(s[j])) {
            n.text += negative ? "e-" : "e";
            long power = 0;
            for (; j < s.size() && IsDigit(s[j]); ++j) {
                n.text += s[j];
                if (power < 100000000) power = power * 10 + (s[j] - '0');
            }
            n.decimalPower += negative ? -power : power;
        }
    }
    return n;
}

} // namespace

std::optional<long double> StrToFloatDot(const std::string& text) {
    const NumberText number = Scan(text);
    if (number.text.empty() || number.allZero) return 0.0L;
    long double value = 0.0L;
    const char* first = number.text.data();
    const char* last = first + number.text.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        if (number.decimalPower < 0) return 0.0L;
        return std::nullopt;
    }
    if (error != std::errc() || end != last) return 0.0L;  // cannot happen for a scanned number
    long double rounded = 0.0L;
    if (!RoundToReal48(value, rounded)) return std::nullopt;
    return rounded;
}

} // namespace support
