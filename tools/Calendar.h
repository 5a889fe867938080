#pragma once
// Dates of the old records: days counted from 30 December 1899, the time of day as
// the fraction.
#include <cstdint>

namespace gendata {

// Day number of a civil date (1 January 2000 is 36526).
std::int64_t DayNumber(int year, int month, int day);
// Year of a day number, for document numbers.
int YearOfDay(std::int64_t dayNumber);
// Day and time of day in seconds as a date-time value.
double DateTime(std::int64_t dayNumber, std::int64_t secondsOfDay);

} // namespace gendata
