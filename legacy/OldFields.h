#pragma once
// The field encodings of the old records. All numbers little-endian. Readers take
// the record buffer and the field's offset; the caller's layout guarantees that the
// field lies inside the buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace legacy {

// Fixed-capacity text: length byte, then up to `capacity` characters. A length byte
// larger than the capacity (a damaged record) is taken as the capacity, so no byte
// outside the slot is ever read.
// The same characters in place, valid while the record is.
// (In the header: the converters take every text of every record through it.)
inline std::string_view TextView(const std::uint8_t* record, std::size_t offset, std::size_t capacity) {
    const std::size_t length = record[offset] < capacity ? record[offset] : capacity;
    return std::string_view(reinterpret_cast<const char*>(record + offset + 1), length);
}
std::string ReadText(const std::uint8_t* record, std::size_t offset, std::size_t capacity);
// Writes length byte and characters; a longer text is cut to the capacity. The
// filler after the text is left as it is.
void WriteText(std::uint8_t* record, std::size_t offset, std::size_t capacity, const std::string& text);

// 6-byte real: exact conversion (40 significant bits), 0 when the exponent byte is 0.
long double ReadReal48(const std::uint8_t* record, std::size_t offset);
// The same value in its binary parts, without a floating-point step:
// (negative ? -1 : 1) * significand * 2^exponent; a significand of 0 for 0.
struct Real48Parts {
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;
};
Real48Parts ReadReal48Parts(const std::uint8_t* record, std::size_t offset);
// Nearest 6-byte real, halves away from zero; 0 (and values below 2^-128) as six
// zero bytes. False (bytes untouched) when the value is too large or not a number.
bool WriteReal48(std::uint8_t* record, std::size_t offset, long double value);

double ReadDateTime(const std::uint8_t* record, std::size_t offset);
void WriteDateTime(std::uint8_t* record, std::size_t offset, double value);

std::int32_t ReadInt32(const std::uint8_t* record, std::size_t offset);
void WriteInt32(std::uint8_t* record, std::size_t offset, std::int32_t value);

// A single character as a one-character text, whatever the byte (0 included).
std::string ReadChar(const std::uint8_t* record, std::size_t offset);
std::uint8_t ReadByte(const std::uint8_t* record, std::size_t offset);
bool ReadBool(const std::uint8_t* record, std::size_t offset);

} // namespace legacy
