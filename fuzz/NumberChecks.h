#pragma once
// Properties of the number texts that fields store, shared by the table and the
// text targets.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

// Money-like values, any value of the type, or any bits of a double (not-a-number
// and the infinities included).
template <typename Number>
Number AnyNumber(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: return static_cast<Number>(in.ConsumeIntegral<std::int64_t>()) / 1000;
        case 1: return in.ConsumeFloatingPoint<Number>();
        default: {
            const auto bits = in.ConsumeIntegral<std::uint64_t>();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return static_cast<Number>(value);
        }
    }
}

// A number field of raw.size() bytes set from the value: right-aligned, the value
// rounded to at most `decimals` decimals, or '*' throughout exactly when not even
// the integer part (with its sign) fits.
void CheckFittedNumber(const std::string& raw, long double value, int decimals);

// A number text stored in a field of stored.size() bytes: right-aligned as it is
// when it fits (blanks in front of it aside), else rounded to fewer decimals, or
// '*' throughout; never cut into another number.
void CheckFittedText(const std::string& stored, const std::string& text);

// The value of a plain decimal text ([+-]digits[.digits]).
long double DecimalValue(const std::string& text);

}  // namespace fuzz
