#include "platform/Clock.h"

#include <cmath>
#include <cstdint>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <ctime>
#endif

namespace platform {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// Day numbers of 1 January 1 and 31 December 9999 counted from 30 December 1899.
constexpr std::int64_t kFirstDay = -693593;
constexpr std::int64_t kLastDay = 2958465;
// 1 January 1970 counted from 30 December 1899.
constexpr std::int64_t kUnixEpochDay = 25569;

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Days since 1 January 1970 of years 1 to 9999: the day count from 1 March of year 0
// is then positive and small, so the divisions are of 32 bits, without the
// correction for negative eras.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    const auto z = static_cast<std::uint32_t>(days + 719468);
    const std::uint32_t era = z / 146097;
    const std::uint32_t doe = z - era * 146097;
    const std::uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::uint32_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400) + (month <= 2);
}

} // namespace

#ifdef _WIN32

std::uint32_t TickCount() {
    return GetTickCount();
}

DateTimeParts NowParts() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    DateTimeParts p;
    p.year = st.wYear;
    p.month = st.wMonth;
    p.day = st.wDay;
    p.hour = st.wHour;
    p.minute = st.wMinute;
    p.second = st.wSecond;
    p.millisecond = st.wMilliseconds;
    return p;
}

#else

std::uint32_t TickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

DateTimeParts NowParts() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    // localtime_r: localtime() re-reads the zone file on every call when TZ is unset.
    localtime_r(&ts.tv_sec, &local);
    DateTimeParts p;
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    p.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
    p.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return p;
}

#endif

double Now() {
    return EncodeDateTime(NowParts());
}

bool DecodeDateTime(double value, DateTimeParts& parts) {
    if (!std::isfinite(value)) return false;
    // Whole milliseconds first, so that 0.99999999 is the next day's midnight
    // rather than 23:59:59.999.
    const double totalMs = std::round(value * static_cast<double>(kMsPerDay));
    if (std::fabs(totalMs) > static_cast<double>((kLastDay + 1) * kMsPerDay)) return false;
    const auto ms = static_cast<std::int64_t>(totalMs);
    const std::int64_t days = ms / kMsPerDay;  // toward zero: the day part before the epoch
    const std::int64_t signedTime = ms - days * kMsPerDay;
    if (days < kFirstDay || days > kLastDay) return false;
    CivilFromDays(days - kUnixEpochDay, parts.year, parts.month, parts.day);
    // Less than a day's milliseconds: 32-bit divisions.
    const auto time = static_cast<std::uint32_t>(signedTime < 0 ? -signedTime : signedTime);
    const std::uint32_t seconds = time / 1000;
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    parts.millisecond = static_cast<int>(time - seconds * 1000);
    return true;
}

double EncodeDateTime(const DateTimeParts& p) {
    const std::int64_t days = DaysFromCivil(p.year, p.month, p.day) + kUnixEpochDay;
    const std::int64_t timeMs = ((static_cast<std::int64_t>(p.hour) * 60 + p.minute) * 60 + p.second) * 1000 + p.millisecond;
    const double time = static_cast<double>(timeMs) / static_cast<double>(kMsPerDay);
    const auto whole = static_cast<double>(days);
    return days < 0 ? whole - time : whole + time;
}

} // namespace platform
