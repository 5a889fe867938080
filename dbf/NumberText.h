#pragma once
// Number texts of the data file's fields. Never uses the process locale: the
// decimal separator is always '.'.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace dbf {

// Fixed notation with exactly `decimals` decimals, rounded from the exact binary
// value, ties away from zero. A value that rounds to zero has no sign.
// Not-a-number and infinities give the empty text.
std::string FixedText(long double value, int decimals);

// std::to_chars in fixed notation with `precision` decimals, with a point under any
// process locale: MinGW's library writes a long double through the C library's
// printf, which puts the locale's decimal mark (a Czech comma) there.
std::to_chars_result FixedChars(char* first, char* last, long double value, int precision);

// A plain decimal text ([+-]digits[.digits], at least one digit) rounded to
// `decimals` decimals (fewer than it has), ties away from zero.
bool IsPlainDecimal(std::string_view text);
std::string RoundDecimalText(std::string_view text, int decimals);

// The text that a right-aligned number field of `width` bytes stores for a number
// text (trailing blanks already gone), padded with blanks on the left. A text too
// long keeps fewer decimals; when even its integer part does not fit, the field is
// filled with '*'. A number is never cut into another number.
std::string FitNumberText(std::string_view text, int width);

// The value with up to `decimals` decimals, as many as fit in `width`; '*' fill when
// the integer part does not fit or the value is not finite. Not padded.
std::string FitNumber(long double value, int decimals, int width);

// The same number written into a field of `width` bytes, right-aligned with blanks
// on the left: what a number field stores. False when it had to be mended: fewer
// decimals than asked for, or the '*' fill.
bool PutNumber(long double value, int decimals, char* field, int width);

// The value (negative ? -1 : 1) * significand * 2^exponent with all its decimals,
// written as PutNumber writes it, when that is quick to do (64-bit arithmetic) and
// the text fits the field; false, with nothing written, otherwise (PutNumber then
// decides, mending where it must). For values that come in binary parts, as the
// old files' 6-byte reals do.
bool PutBinaryNumber(bool negative, std::uint64_t significand, int exponent, int decimals, char* field, int width);

// A whole decimal number with blanks around it; anything else (and values beyond
// 32 bits) gives 0. Memo block numbers are read this way.
std::int32_t WholeNumberOrZero(std::string_view text);

}  // namespace dbf
