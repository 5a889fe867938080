#pragma once
// Rounding to the values a 6-byte real can hold: 40 significant bits, magnitudes
// from 2^-128 to (2 - 2^-39) * 2^126. Shared by the number reader (StrToFloatDot)
// and the encoder of the old records, so both round the same way.
//
// Header-only so that it needs no entry in the support library's source list.
#include <cmath>

namespace support {

constexpr int Real48SignificantBits = 40;
constexpr int Real48MinExponent = -128;  // smallest magnitude 2^-128
constexpr int Real48MaxExponent = 127;   // every magnitude stays below 2^127

// The nearest 6-byte real value, halves away from zero (as money is rounded).
// A result below 2^-128 in magnitude is 0. False, and `rounded` untouched, when the
// value is not a number or its rounded magnitude reaches 2^127.
inline bool RoundToReal48(long double value, long double& rounded) {
    if (std::isnan(value) || std::isinf(value)) return false;
    if (value == 0.0L) {
        rounded = 0.0L;
        return true;
    }
    int exponent = 0;
    // value = mantissa * 2^exponent with 0.5 <= |mantissa| < 1; scaling by 2^40 keeps
    // 40 bits in front of the point, exactly, on every long double format in use.
    const long double mantissa = std::frexp(value, &exponent);
    const long double scaled = std::round(std::ldexp(mantissa, Real48SignificantBits));  // ties away from zero
    const long double result = std::ldexp(scaled, exponent - Real48SignificantBits);
    const long double magnitude = std::fabs(result);
    if (magnitude >= std::ldexp(1.0L, Real48MaxExponent)) return false;
    rounded = magnitude < std::ldexp(1.0L, Real48MinExponent) ? 0.0L : result;
    return true;
}

}  // namespace support
