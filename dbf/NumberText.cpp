#include "dbf/NumberText.h"

#include "dbf/FieldFill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace dbf {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `value` lies exactly halfway between two texts of `decimals` decimals.
// The value is a binary fraction and 10^d = 2^d * 5^d with 5^d odd, so
// value * 10^d ends in exactly .5 when value * 2^(d+1) is an odd whole number.
bool IsTie(long double value, int decimals) {
    const long double twice = std::ldexp(value, decimals + 1);
    return std::fabs(std::fmod(twice, 2.0L)) == 1.0L;
}

// Any finite value, for values beyond the scaled integers below. `to_chars` rounds
// correctly except that it takes an exact tie to the even digit; a tie has exactly one decimal more, which `to_chars` writes
// exactly and RoundDecimalText rounds away from zero. RoundDecimalText also drops
// the sign of a value that rounds to zero.
std::string CharsText(long double value, int decimals) {
    const int digits = IsTie(value, decimals) ? decimals + 1 : decimals;
    int exponent = 0;
    std::frexp(value, &exponent);
    // Integer digits: at most exponent * log10(2) + 1; then sign, point and decimals.
    const int integerDigits = std::max(exponent, 1) * 30103 / 100000 + 2;
    std::string buffer(static_cast<std::size_t>(integerDigits + digits + 3), '\0');
    const auto result = FixedChars(buffer.data(), buffer.data() + buffer.size(), value, digits);
    if (result.ec != std::errc()) return RoundDecimalText("0", decimals);  // not with a buffer of this size
    buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
    return RoundDecimalText(buffer, decimals);
}

// A value as sign, mantissa and binary exponent: |value| = mantissa *
// 2^(exponent - 64), where `exponent` is frexp's for a value whose mantissa has its
// top bit set. Read from the bits of the 80-bit format (what long double is on the
// x86 targets we build for), else through frexp.
struct BinaryParts {
    bool finite = false;
    bool negative = false;
    std::uint64_t mantissa = 0;
    int exponent = 0;
};

constexpr int mantissaBits = std::numeric_limits<long double>::digits;
constexpr bool extendedFormat = mantissaBits == 64 && std::numeric_limits<long double>::max_exponent == 16384;

// The 80-bit format's fields; false for encodings that the processor itself
// refuses (no integer bit with a non-zero exponent), which frexp then takes.
bool DecomposeExtended(long double value, BinaryParts& parts) {
    std::uint64_t mantissa = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&mantissa, &value, sizeof mantissa);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + sizeof mantissa, sizeof signAndExponent);
    const int biased = signAndExponent & 0x7FFF;
    if (biased != 0 && biased != 0x7FFF && (mantissa >> 63) == 0) return false;
    parts.negative = (signAndExponent & 0x8000) != 0;
    parts.finite = biased != 0x7FFF;
    parts.mantissa = mantissa;
    parts.exponent = (biased == 0 ? 1 : biased) - 16382;
    return true;
}

BinaryParts Decompose(long double value) {
    BinaryParts parts;
    if (extendedFormat && DecomposeExtended(value, parts)) return parts;
    parts.finite = std::isfinite(value);
    parts.negative = std::signbit(value);
    if (!parts.finite) return parts;
    const long double fraction = std::frexp(std::fabs(value), &parts.exponent);
    // Exact for up to 64 mantissa bits; wider formats are not scaled (below).
    parts.mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    return parts;
}

// The longest text written from the scaled integer: 39 digits of 2^128, a sign and
// a point (a text has at least decimals + 1 <= 28 digits).
constexpr std::size_t ScaledTextMax = 42;

#ifdef __SIZEOF_INT128__
__extension__ using Wide = unsigned __int128;

// 5^27 < 2^63, so a 64-bit mantissa times 5^d stays below 2^127.
constexpr int maxScaledDecimals = mantissaBits <= 64 ? 27 : -1;

constexpr std::array<std::uint64_t, maxScaledDecimals + 1> powersOfFive = [] {
    std::array<std::uint64_t, maxScaledDecimals + 1> powers{};
    std::uint64_t power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

int BitWidth(Wide n) {
    const auto high = static_cast<std::uint64_t>(n >> 64);
    return static_cast<int>(high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(n)));
}

// |value| * 10^decimals rounded to a whole number, ties away from zero, in exact
// integer arithmetic: |value| * 10^d = mantissa * 5^d * 2^(exponent - 64 + d).
// False when the decimals or the result are beyond 128 bits.
bool ScaledMagnitude(const BinaryParts& parts, int decimals, Wide& scaled) {
    if (decimals > maxScaledDecimals || mantissaBits > 64) return false;
    const Wide product = Wide{parts.mantissa} * powersOfFive[static_cast<std::size_t>(decimals)];
    const int shift = parts.exponent - 64 + decimals;
    if (shift >= 0) {
        if (product != 0 && BitWidth(product) + shift > 128) return false;
        scaled = product << shift;
        return true;
    }
    const int dropped = -shift;
    if (dropped >= 128) {  // the product is below 2^127: less than half a unit
        scaled = 0;
        return true;
    }
    const Wide kept = product >> dropped;
    const Wide rest = product - (kept << dropped);
    scaled = kept + (rest >= (Wide{1} << (dropped - 1)) ? 1 : 0);
    return true;
}

// "00" to "99", for writing two digits at a time.
constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The digits of n (none for 0), written so that they end before `end`; gives the first.
char* PutDigits(std::uint64_t n, char* end) {
    for (; n >= 100; n /= 100) {
        end -= 2;
        std::memcpy(end, &digitPairs[static_cast<std::size_t>(n % 100 * 2)], 2);
    }
    if (n >= 10) {
        end -= 2;
        std::memcpy(end, &digitPairs[static_cast<std::size_t>(n * 2)], 2);
    } else if (n > 0) {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

// The same in 64-bit arithmetic, where the numbers of a field mostly lie: the
// mantissa without its trailing zero bits (a 6-byte real has at most 40
// significant ones) times 5^d, when that and the result stay below 2^64. The value
// is the same exact product, so it rounds the same. False when it does not fit.
bool ScaledMagnitude64(const BinaryParts& parts, int decimals, std::uint64_t& scaled) {
    if (decimals > maxScaledDecimals || mantissaBits > 64) return false;
    if (parts.mantissa == 0) {
        scaled = 0;
        return true;
    }
    const int zeros = std::countr_zero(parts.mantissa);
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(parts.mantissa >> zeros, powersOfFive[static_cast<std::size_t>(decimals)], &product))
        return false;
    const int shift = parts.exponent - 64 + zeros + decimals;
    if (shift >= 0) {
        if (shift >= 64 || product > (std::numeric_limits<std::uint64_t>::max() >> shift)) return false;
        scaled = product << shift;
        return true;
    }
    const int dropped = -shift;
    if (dropped > 64) {  // the product is below 2^64: less than half a unit
        scaled = 0;
        return true;
    }
    if (dropped == 64) {
        scaled = product >> 63;
        return true;
    }
    const std::uint64_t kept = product >> dropped;
    const std::uint64_t rest = product - (kept << dropped);
    scaled = kept + (rest >= (std::uint64_t{1} << (dropped - 1)) ? 1 : 0);
    return true;
}

// The text of (negative ? -1 : 1) * scaled / 10^decimals, written so that it ends
// at `end`; gives its first character.
char* ScaledText(bool negative, Wide scaled, int decimals, char* end) {
    // The digits first, at least decimals + 1 of them.
    char digits[40];
    char* const digitsEnd = digits + sizeof digits;
    char* first = digitsEnd;
    const bool sign = negative && scaled != 0;
    constexpr std::uint64_t nineteenDigits = 10'000'000'000'000'000'000u;
    while (scaled > std::numeric_limits<std::uint64_t>::max()) {
        auto low = static_cast<std::uint64_t>(scaled % nineteenDigits);
        scaled /= nineteenDigits;
        for (int i = 0; i < 19; ++i, low /= 10) *--first = static_cast<char>('0' + low % 10);
    }
    first = PutDigits(static_cast<std::uint64_t>(scaled), first);
    while (digitsEnd - first < decimals + 1) *--first = '0';

    // Then the text: sign, whole digits, point and decimals.
    const auto fraction = static_cast<std::size_t>(decimals);
    const auto whole = static_cast<std::size_t>(digitsEnd - first) - fraction;
    char* out = end;
    if (fraction > 0) {
        out -= fraction;
        std::memcpy(out, digitsEnd - fraction, fraction);
        *--out = '.';
    }
    out -= whole;
    std::memcpy(out, first, whole);
    if (sign) *--out = '-';
    return out;
}

// The number of decimal digits of n (1 for 0).
int DigitCount(std::uint64_t n) {
    static constexpr std::uint64_t powers[] = {1,
                                               10,
                                               100,
                                               1000,
                                               10000,
                                               100000,
                                               1000000,
                                               10000000,
                                               100000000,
                                               1000000000,
                                               10000000000,
                                               100000000000,
                                               1000000000000,
                                               10000000000000,
                                               100000000000000,
                                               1000000000000000,
                                               10000000000000000,
                                               100000000000000000,
                                               1000000000000000000,
                                               10000000000000000000u};
    // log10(2) is about 1233 / 4096: the estimate is the count or one below it.
    const int estimate = static_cast<int>(std::bit_width(n | 1) * 1233 >> 12);
    return estimate + (n >= powers[estimate] ? 1 : 0);
}

// The eight decimal digits of n < 10^8, leading zeros included, as characters in
// memory order: the halves, quarters and digits split in all lanes at once.
std::uint64_t EightDigits(std::uint32_t n) {
    std::uint64_t v = (n / 10000) | (std::uint64_t{n % 10000} << 32);
    // Below 10000: x / 100 is (x * 10486) >> 20; below 100: x / 10 is (x * 103) >> 10.
    std::uint64_t t = ((v * 10486) >> 20) & 0x0000007F0000007FULL;
    v = t | ((v - t * 100) << 16);
    t = ((v * 103) >> 10) & 0x000F000F000F000FULL;
    v = t | ((v - t * 10) << 8);
    v += 0x3030303030303030ULL;
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

// The text of (negative ? -1 : 1) * scaled / 10^decimals right-aligned in the field,
// blanks on its left, as FillRightAligned puts ScaledText's text; false, with
// nothing written, when it is longer than the field.
bool PutScaledRightAligned(bool negative, std::uint64_t scaled, int decimals, char* field, int width) {
    const bool sign = negative && scaled != 0;
    const int digits = std::max(DigitCount(scaled), decimals + 1);
    if (digits > 20 || digits + (decimals > 0 ? 1 : 0) + (sign ? 1 : 0) > width) return false;
    // All twenty digits of the number, leading zeros included, end at all + 24.
    char all[24];
    constexpr std::uint64_t zeros = 0x3030303030303030ULL;
    constexpr std::uint64_t eightDigits = 100000000;
    const std::uint64_t upper = scaled / eightDigits;
    // Most amounts have eight digits or fewer: their upper parts are zeros.
    const std::uint64_t parts[] = {
        upper < eightDigits ? zeros : EightDigits(static_cast<std::uint32_t>(upper / eightDigits)),
        upper == 0 ? zeros : EightDigits(static_cast<std::uint32_t>(upper % eightDigits)),
        EightDigits(static_cast<std::uint32_t>(scaled % eightDigits))};
    std::memcpy(all, parts, sizeof parts);
    const char* const end = all + sizeof all;
    char* out = field + width;
    const auto fraction = static_cast<std::size_t>(decimals);
    if (fraction > 0) {
        out -= fraction;
        CopyField(out, end - fraction, fraction);
        *--out = '.';
    }
    const auto whole = static_cast<std::size_t>(digits) - fraction;
    out -= whole;
    CopyField(out, end - fraction - whole, whole);
    if (sign) *--out = '-';
    FillField(field, static_cast<std::size_t>(out - field), ' ');
    return true;
}
#endif

// The text of a finite value with exactly `decimals` decimals, ties away from zero:
// in `buffer` when the scaled integer holds it, else in `longText`.
std::string_view RoundedText(long double value, const BinaryParts& parts, int decimals,
                             std::array<char, ScaledTextMax>& buffer, std::string& longText) {
#ifdef __SIZEOF_INT128__
    Wide scaled = 0;
    if (ScaledMagnitude(parts, decimals, scaled)) {
        char* const end = buffer.data() + buffer.size();
        const char* first = ScaledText(parts.negative, scaled, decimals, end);
        return std::string_view(first, static_cast<std::size_t>(end - first));
    }
#endif
    longText = CharsText(value, decimals);
    return longText;
}

// Whether |value| >= 10^width: its integer part alone is longer than the field.
// Checked on the binary exponent (|value| >= 2^(exponent-1); log2(10) < 3.322).
bool IntegerPartExceeds(const BinaryParts& parts, int width) {
    return parts.mantissa != 0 && (parts.exponent - 1) * 1000LL >= width * 3322LL;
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

std::to_chars_result FixedChars(char* first, char* last, long double value, int precision) {
    std::to_chars_result result = std::to_chars(first, last, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc() || precision <= 0) return result;
    // Whatever stands between the integer digits and the decimals is the mark.
    char* const decimals = result.ptr - precision;
    char* mark = decimals;
    while (mark > first && !IsDigit(mark[-1])) --mark;
    if (mark < decimals) {
        *mark = '.';
        std::copy(decimals, result.ptr, mark + 1);
        result.ptr = mark + 1 + precision;
    }
    return result;
}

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
    const BinaryParts parts = Decompose(value);
    if (!parts.finite) return {};
    if (decimals < 0) decimals = 0;
    std::array<char, ScaledTextMax> buffer;
    std::string longText;
    const std::string_view text = RoundedText(value, parts, decimals, buffer, longText);
    return text.data() == longText.data() ? std::move(longText) : std::string(text);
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

bool PutNumber(long double value, int decimals, char* field, int width) {
    if (width <= 0) return false;
    const auto overflow = [field, width] {
        FillField(field, static_cast<std::size_t>(width), '*');
        return false;
    };
    const BinaryParts parts = Decompose(value);
    if (!parts.finite || IntegerPartExceeds(parts, width)) return overflow();
    if (decimals < 0) decimals = 0;
#ifdef __SIZEOF_INT128__
    // The usual case first: all the decimals fit.
    std::uint64_t scaled = 0;
    if (ScaledMagnitude64(parts, decimals, scaled) &&
        PutScaledRightAligned(parts.negative, scaled, decimals, field, width))
        return true;
#endif
    std::array<char, ScaledTextMax> buffer;
    std::string longText;
    // Each try rounds the exact value, never an already rounded text.
    for (int d = decimals; d >= 0; --d) {
        const std::string_view text = RoundedText(value, parts, d, buffer, longText);
        if (text.size() <= static_cast<std::size_t>(width)) {
            FillRightAligned(field, static_cast<std::size_t>(width), text);
            return d == decimals;
        }
    }
    return overflow();
}

bool PutBinaryNumber(bool negative, std::uint64_t significand, int exponent, int decimals, char* field, int width) {
#ifdef __SIZEOF_INT128__
    if (width <= 0 || decimals < 0) return false;
    // As Decompose gives it: the value is mantissa * 2^(exponent - 64).
    BinaryParts parts;
    parts.finite = true;
    parts.negative = negative;
    parts.mantissa = significand;
    parts.exponent = exponent + 64;
    std::uint64_t scaled = 0;
    return ScaledMagnitude64(parts, decimals, scaled) && PutScaledRightAligned(negative, scaled, decimals, field, width);
#else
    (void)negative, (void)significand, (void)exponent, (void)decimals, (void)field, (void)width;
    return false;
#endif
}

std::string FitNumber(long double value, int decimals, int width) {
    std::string field(static_cast<std::size_t>(std::max(width, 0)), ' ');
    PutNumber(value, decimals, field.data(), width);
    field.erase(0, field.find_first_not_of(' '));
    return field;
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
