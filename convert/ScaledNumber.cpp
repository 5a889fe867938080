/*
 * Turns floating values, whole numbers and the text of number fields into 256-bit counts of
 * 10^-decimals, and such counts back into text. ScaleValue and ScaleWhole reduce their input to a
 * sign, a 64-bit significand and a power of two; ScaleBinary multiplies by the power of five, so
 * that only a shift is left, and rounds where bits drop out. ReadFieldNumber stays decimal
 * throughout and never rounds. The arithmetic works on magnitudes, with the sign put back at the
 * end.
 */
#include "convert/ScaledNumber.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace convert {
namespace {

constexpr int MostDecimals = 27;  // 5^27 < 2^63: a 64-bit significand times 5^d stays below 2^127
constexpr int MostBits = 250;     // room for 2^31 such values in a sum

constexpr std::array<std::uint64_t, MostDecimals + 1> PowersOfFive = [] {
    std::array<std::uint64_t, MostDecimals + 1> powers{};
    std::uint64_t power = 1;
    for (auto& p : powers) {
        p = power;
        // The last pass also computes 5^28, which wraps past 64 bits; it is never stored.
        power *= 5;
    }
    return powers;
}();

// 0 has width 0, which ShiftLeft relies on to let a zero through.
int BitWidth(UInt128 n) {
    const auto high = static_cast<std::uint64_t>(n >> 64);
    return static_cast<int>(high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(n)));
}

} // namespace

Wide256 Wide256::operator-() const {
    Wide256 negated;
    negated.low_ = ~low_ + 1;
    // The + 1 carries into the high half only when the low half wraps to 0; without the carry, -0
    // would not come out as 0.
    negated.high_ = ~high_ + (negated.low_ == 0 ? 1 : 0);
    return negated;
}

bool Wide256::ShiftLeft(int bits) {
    // A shift by 0 must not reach the code below: low_ >> 128 is undefined.
    if (bits <= 0) return true;
    const bool negative = Negative();
    Wide256 magnitude = negative ? -*this : *this;
    const int width = magnitude.high_ != 0 ? 128 + BitWidth(magnitude.high_) : BitWidth(magnitude.low_);
    if (width != 0 && width + bits >= MostBits) return false;
    if (bits >= 128) {
        // A value other than 0 has at most 121 bits here (width + bits is below 250), so high_ was
        // 0 and nothing is lost by replacing it.
        magnitude.high_ = magnitude.low_ << (bits - 128);
        magnitude.low_ = 0;
    } else {
        magnitude.high_ = (magnitude.high_ << bits) | (magnitude.low_ >> (128 - bits));
        magnitude.low_ <<= bits;
    }
    *this = negative ? -magnitude : magnitude;
    return true;
}

std::string Wide256::Text(int decimals) const {
    Wide256 magnitude = Negative() ? -*this : *this;
    // Nineteen digits at a time from the four 64-bit limbs, lowest first.
    std::array<std::uint64_t, 4> limbs{static_cast<std::uint64_t>(magnitude.low_),
                                       static_cast<std::uint64_t>(magnitude.low_ >> 64),
                                       static_cast<std::uint64_t>(magnitude.high_),
                                       static_cast<std::uint64_t>(magnitude.high_ >> 64)};
    constexpr std::uint64_t nineteenDigits = 10'000'000'000'000'000'000u;
    std::string digits;
    const auto anyLeft = [&limbs] { return std::any_of(limbs.begin(), limbs.end(), [](std::uint64_t l) { return l != 0; }); };
    while (anyLeft()) {
        UInt128 rest = 0;
        // Long division from the highest limb down. The rest stays below 10^19, which is less than
        // 2^64, so each quotient fits its limb again.
        for (auto limb = limbs.rbegin(); limb != limbs.rend(); ++limb) {
            const UInt128 current = (rest << 64) | *limb;
            *limb = static_cast<std::uint64_t>(current / nineteenDigits);
            rest = current % nineteenDigits;
        }
        auto part = static_cast<std::uint64_t>(rest);
        // Always 19 digits, lowest first: zeros inside the number must be kept, and those in front
        // of it are stripped after the loop.
        for (int i = 0; i < 19; ++i, part /= 10) digits.push_back(static_cast<char>('0' + part % 10));
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    const auto fraction = static_cast<std::size_t>(std::max(decimals, 0));
    // Pads up to one whole digit: 5 with 2 decimals is held as "500" in reverse order and comes
    // out as 0.05.
    if (digits.size() < fraction + 1) digits.resize(fraction + 1, '0');
    std::string text;
    if (!IsZero() && Negative()) text.push_back('-');
    for (std::size_t i = digits.size(); i-- > 0;) {
        text.push_back(digits[i]);
        if (i == fraction && fraction > 0) text.push_back('.');
    }
    return text;
}

bool ScaleBinary(bool negative, std::uint64_t significand, int exponent, int decimals, Wide256& scaled) {
    if (decimals < 0 || decimals > MostDecimals) return false;
    // value * 10^d = significand * 5^d * 2^(exponent + d)
    const UInt128 product = UInt128{significand} * PowersOfFive[static_cast<std::size_t>(decimals)];
    const int shift = exponent + decimals;
    if (shift >= 0) {
        // Zero is settled before the width checks, so a large exponent cannot make it fail.
        if (product == 0) {
            scaled = Wide256();
            return true;
        }
        if (BitWidth(product) + shift >= MostBits) return false;
        // Below 127 bits the shifted product still fits a signed 128-bit number; wider ones go
        // through Wide256.
        if (BitWidth(product) + shift < 127) {
            const auto magnitude = static_cast<Int128>(product << shift);
            scaled = Wide256(negative ? -magnitude : magnitude);
            return true;
        }
        Wide256 wide(static_cast<Int128>(product));
        if (!wide.ShiftLeft(shift)) return false;
        scaled = negative ? -wide : wide;
        return true;
    }
    const int dropped = -shift;
    // The product is below 2^127: shifted that far it is less than half a unit.
    if (dropped >= 128) {
        scaled = Wide256();
        return true;
    }
    const UInt128 kept = product >> dropped;
    const UInt128 rest = product - (kept << dropped);
    // Half a unit or more rounds the magnitude up, and the sign comes after, hence ties away from
    // zero. 0.25 as 1 * 2^-2 with 1 decimal: product 5, one bit dropped, kept 2, rest 1, half 1,
    // so 3 (0.3), and -0.25 gives -3.
    const auto magnitude = static_cast<Int128>(kept + (rest >= (UInt128{1} << (dropped - 1)) ? 1 : 0));
    scaled = Wide256(negative ? -magnitude : magnitude);
    return true;
}

bool ScaleValue(long double value, int decimals, Wide256& scaled) {
    if (!std::isfinite(value)) return false;
    static_assert(std::numeric_limits<long double>::digits <= 64, "a significand of at most 64 bits");
    int exponent = 0;
    // frexp gives 0 or a fraction from 0.5 up to but not including 1, so times 2^64 it fits 64
    // bits. 1.0 becomes 2^63 with exponent 1 - 64 = -63.
    const long double fraction = std::frexp(std::fabs(value), &exponent);
    // Exact: the fraction has at most 64 significant bits.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    return ScaleBinary(std::signbit(value), significand, exponent - 64, decimals, scaled);
}

Wide256 ScaleWhole(std::int64_t value, int decimals) {
    // |value| * 5^d * 2^d, exact: 2^63 * 5^27 * 2^27 is far below 2^250.
    Wide256 scaled;
    // Negated as unsigned, because the lowest int64 has no positive counterpart.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Decimals out of range are clamped here, while ScaleValue returns false for them.
    if (!ScaleBinary(value < 0, magnitude, 0, std::clamp(decimals, 0, MostDecimals), scaled)) return Wide256();
    return scaled;
}

// Drops the sign, so a caller has to ask Negative() itself; on false, magnitude is left as it was.
bool Wide256::Small(std::uint64_t& magnitude) const {
    const Wide256 absolute = Negative() ? -*this : *this;
    if (absolute.high_ != 0 || (absolute.low_ >> 64) != 0) return false;
    magnitude = static_cast<std::uint64_t>(absolute.low_);
    return true;
}

// Has to agree with Text, character for character; below 2^64 it counts without building the
// string.
std::size_t TextLength(const Wide256& scaled, int decimals) {
    std::uint64_t magnitude = 0;
    if (!scaled.Small(magnitude)) return scaled.Text(decimals).size();
    // The digits of the magnitude: one more than the powers of ten it reaches.
    static constexpr std::array<std::uint64_t, 19> powers = [] {
        std::array<std::uint64_t, 19> p{};
        std::uint64_t power = 10;
        for (auto& each : p) {
            each = power;
            power *= 10;
        }
        return p;
    }();
    // upper_bound also counts a power equal to the magnitude: 100 reaches 10 and 100, so it has 3
    // digits; 0 reaches none and has 1.
    const std::size_t digits =
        1 + static_cast<std::size_t>(std::upper_bound(powers.begin(), powers.end(), magnitude) - powers.begin());
    const auto fraction = static_cast<std::size_t>(std::max(decimals, 0));
    return std::max(digits, fraction + 1) + (fraction > 0 ? 1 : 0) + (magnitude != 0 && scaled.Negative() ? 1 : 0);
}

// scaled is set only when Number is returned; fraction may already have changed when the result is
// Other.
FieldNumber ReadFieldNumber(std::string_view text, int decimals, Wide256& scaled, int& fraction) {
    const char* p = text.data();
    const char* end = p + text.size();
    // Right-aligned: the blanks lie on the left, eight of them at a time.
    constexpr std::uint64_t eightBlanks = 0x2020202020202020u;
    for (std::uint64_t eight; end - p >= 8 && (std::memcpy(&eight, p, 8), eight == eightBlanks);) p += 8;
    while (p < end && *p == ' ') ++p;
    while (end > p && end[-1] == ' ') --end;
    if (p == end) return FieldNumber::Empty;
    if (*p == '*') return std::all_of(p, end, [](char c) { return c == '*'; }) ? FieldNumber::Overflow : FieldNumber::Other;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    // The first 19 digits in 64 bits, where a field's usually all lie; up to 38 in
    // 128 (a field holds at most 20).
    std::uint64_t low = 0;
    UInt128 magnitude = 0;
    int digits = 0;
    // -1 also means that no point has been seen, which is how a second point is refused.
    fraction = -1;
    for (; p < end; ++p) {
        const auto digit = static_cast<unsigned>(*p - '0');
        if (digit < 10) {
            if (++digits <= 19)
                low = low * 10 + digit;
            else if (digits <= 38)
                magnitude = (digits == 20 ? UInt128{low} : magnitude) * 10 + digit;
            else
                return FieldNumber::Other;
            if (fraction >= 0) ++fraction;
        } else if (*p == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return FieldNumber::Other;
        }
    }
    if (digits <= 19) magnitude = low;
    // A sign or a point without digits is refused, while "5." passes with fraction 0.
    if (digits == 0 || fraction > decimals) return FieldNumber::Other;
    const int missing = decimals - std::max(fraction, 0);
    // 38 digits stay below 10^38, which is less than 2^127, so the signed cast further down holds.
    // "12.5" with 2 decimals has 1 missing and goes from 125 to 1250.
    if (digits + missing > 38) return FieldNumber::Other;
    for (int d = 0; d < missing; ++d) magnitude *= 10;
    const auto value = static_cast<Int128>(magnitude);
    scaled = Wide256(negative ? -value : value);
    return FieldNumber::Number;
}

} // namespace convert
