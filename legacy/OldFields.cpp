#include "legacy/OldFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "support/ByteOrder.h"
#include "support/Real48Round.h"

namespace legacy {

namespace {

// Layout of a 6-byte real: byte 0 the biased exponent, bytes 1..5 the 39-bit
// fraction (least significant first) with the sign in bit 7 of byte 5.
constexpr int Real48Bias = 129;
constexpr int FractionBits = 39;
constexpr std::uint64_t FractionMask = (std::uint64_t{1} << FractionBits) - 1;

// 2^(e - bias - 39) for every exponent byte e: the stored value is the 40-bit
// significand times one of these, an exact product (exponents from -167 to 87 lie
// far inside every floating format in use).
constexpr std::array<long double, 256> Real48Scales = [] {
    std::array<long double, 256> scales{};
    long double scale = 1.0L;
    for (int i = 0; i < Real48Bias + FractionBits; ++i) scale /= 2;
    for (auto& s : scales) {
        s = scale;
        scale *= 2;
    }
    return scales;
}();

}  // namespace

std::string ReadText(const std::uint8_t* record, std::size_t offset, std::size_t capacity) {
    return std::string(TextView(record, offset, capacity));
}

void WriteText(std::uint8_t* record, std::size_t offset, std::size_t capacity, const std::string& text) {
    // The length byte cannot say more than 255, whatever a layout claims.
    const std::size_t length = std::min({text.size(), capacity, std::size_t{255}});
    record[offset] = static_cast<std::uint8_t>(length);
    std::memcpy(record + offset + 1, text.data(), length);
}

Real48Parts ReadReal48Parts(const std::uint8_t* record, std::size_t offset) {
    const std::uint8_t* p = record + offset;
    if (p[0] == 0) return {};
    std::uint64_t fraction = 0;
    for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | p[i];
    return {((fraction >> FractionBits) & 1) != 0, (fraction & FractionMask) | (std::uint64_t{1} << FractionBits),
            p[0] - Real48Bias - FractionBits};
}

long double ReadReal48(const std::uint8_t* record, std::size_t offset) {
    const std::uint8_t* p = record + offset;
    if (p[0] == 0) return 0.0L;
    const Real48Parts parts = ReadReal48Parts(record, offset);
    // 40 bits fit every floating format in use, and the exponent range is far
    // inside that of a double: the conversion is exact.
    const long double magnitude = static_cast<long double>(parts.significand) * Real48Scales[p[0]];
    return parts.negative ? -magnitude : magnitude;
}

bool WriteReal48(std::uint8_t* record, std::size_t offset, long double value) {
    long double rounded = 0.0L;
    if (!support::RoundToReal48(value, rounded)) return false;
    std::uint8_t* p = record + offset;
    if (rounded == 0.0L) {
        std::memset(p, 0, 6);
        return true;
    }
    int exponent = 0;
    const long double mantissa = std::frexp(std::fabs(rounded), &exponent);  // 0.5 <= mantissa < 1
    // The rounded value has 40 significant bits, so this product is a whole number
    // from 2^39 to 2^40 - 1; the leading bit is implied in the stored form.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(mantissa, FractionBits + 1));
    std::uint64_t fraction = significand & FractionMask;
    if (rounded < 0.0L) fraction |= std::uint64_t{1} << FractionBits;
    p[0] = static_cast<std::uint8_t>(exponent - 1 + Real48Bias);
    for (int i = 1; i <= 5; ++i) {
        p[i] = static_cast<std::uint8_t>(fraction);
        fraction >>= 8;
    }
    return true;
}

double ReadDateTime(const std::uint8_t* record, std::size_t offset) {
    return byteorder::GetDouble(record + offset);
}

void WriteDateTime(std::uint8_t* record, std::size_t offset, double value) {
    byteorder::PutDouble(record + offset, value);
}

std::int32_t ReadInt32(const std::uint8_t* record, std::size_t offset) {
    return byteorder::GetI32(record + offset);
}

void WriteInt32(std::uint8_t* record, std::size_t offset, std::int32_t value) {
    byteorder::PutI32(record + offset, value);
}

std::string ReadChar(const std::uint8_t* record, std::size_t offset) {
    return std::string(1, static_cast<char>(record[offset]));
}

std::uint8_t ReadByte(const std::uint8_t* record, std::size_t offset) {
    return record[offset];
}

bool ReadBool(const std::uint8_t* record, std::size_t offset) {
    return record[offset] != 0;
}

}  // namespace legacy
