#include "tools/Calendar.h"

namespace gendata {
namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t UnixEpochDay = 25569;  // 1 January 1970 in days from 30 December 1899

} // namespace

std::int64_t DayNumber(int year, int month, int day) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixEpochDay;
}

int YearOfDay(std::int64_t dayNumber) {
    int year = 1899 + static_cast<int>(dayNumber / 365);  // close; the loops settle it
    while (DayNumber(year + 1, 1, 1) <= dayNumber) ++year;
    while (DayNumber(year, 1, 1) > dayNumber) --year;
    return year;
}

double DateTime(std::int64_t dayNumber, std::int64_t secondsOfDay) {
    return static_cast<double>(dayNumber) + static_cast<double>(secondsOfDay) / 86400.0;
}

} // namespace gendata
