#pragma once
// Numbers as whole multiples of 10^-decimals, for control totals that must add
// without a rounding step of their own: an old value rounded to a number field's
// decimals as the field stores money (ties away from zero), a field's text read
// back, and their sums. Exact however large: 256 bits hold any sum of 6-byte reals,
// of products of two of them, at the decimals of any number field.
#include <cstdint>
#include <string>
#include <string_view>

namespace convert {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

// A signed whole number of 256 bits, two's complement in two halves.
class Wide256 {
public:
    Wide256() = default;
    explicit Wide256(Int128 value)
        : low_(static_cast<UInt128>(value)), high_(value < 0 ? ~static_cast<UInt128>(0) : 0) {}

    Wide256& operator+=(const Wide256& other) {
        const UInt128 low = low_ + other.low_;
        high_ += other.high_ + (low < low_ ? 1 : 0);
        low_ = low;
        return *this;
    }
    friend Wide256 operator+(Wide256 a, const Wide256& b) { return a += b; }
    Wide256 operator-() const;
    friend Wide256 operator-(const Wide256& a, const Wide256& b) { return a + -b; }
    friend bool operator==(const Wide256&, const Wide256&) = default;

    bool Negative() const { return (high_ >> 127) != 0; }
    // The magnitude when it is below 2^64, as most values of a field are.
    bool Small(std::uint64_t& magnitude) const;
    bool IsZero() const { return low_ == 0 && high_ == 0; }
    // The magnitude shifted left; false, unchanged, when it would reach 2^250.
    bool ShiftLeft(int bits);
    // The plain text of the value / 10^decimals, as a number field writes it: a
    // sign unless it is 0, at least one whole digit, the point and every decimal.
    std::string Text(int decimals) const;

private:
    UInt128 low_ = 0;
    UInt128 high_ = 0;
};

// (negative ? -1 : 1) * significand * 2^exponent times 10^decimals, rounded to a
// whole number, ties away from zero. False for more than 27 decimals and for a
// result of 2^250 or more (far beyond any value an old file holds).
bool ScaleBinary(bool negative, std::uint64_t significand, int exponent, int decimals, Wide256& scaled);
// The same for a value in any floating form; false also when it is not finite.
bool ScaleValue(long double value, int decimals, Wide256& scaled);
// A whole number times 10^decimals.
Wide256 ScaleWhole(std::int64_t value, int decimals);

// How long the plain text of scaled / 10^decimals is (see Wide256::Text).
std::size_t TextLength(const Wide256& scaled, int decimals);

// What a number field's text holds, read as the field's decimals count it.
enum class FieldNumber {
    Empty,     // blanks only
    Number,    // [-]digits[.digits], at most `decimals` decimals, blanks around it
    Overflow,  // the '*' fill of a value whose whole part did not fit
    Other,     // anything else: a damaged text
};
// `fraction` is the count of digits after the point, -1 for a number without one.
FieldNumber ReadFieldNumber(std::string_view text, int decimals, Wide256& scaled, int& fraction);

} // namespace convert
