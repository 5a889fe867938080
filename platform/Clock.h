#pragma once
// Time: a 32-bit millisecond tick counter and local date-times as day counts.
#include <cstdint>

namespace platform {

// Milliseconds from a monotonic clock, wrapping at 2^32. Compare readings by their
// signed 32-bit difference.
std::uint32_t TickCount();

// A date-time counts days from 30 December 1899; the fraction is the time of day.
// Negative values keep the whole-day part before the epoch and the fraction's
// absolute value as the time.
struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The current local date-time (localtime_r / GetLocalTime).
double Now();
DateTimeParts NowParts();

// False when the value lies outside years 1 to 9999 or is not a number.
bool DecodeDateTime(double value, DateTimeParts& parts);
double EncodeDateTime(const DateTimeParts& parts);

} // namespace platform
