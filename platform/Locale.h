#pragma once
// The user's regional settings and the date-time formats built on them.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/Clock.h"

namespace platform {

struct RegionalSettings {
    std::string shortDateFormat = "d.M.yyyy";  // letters d dd M MM yy yyyy, others literal
    char timeSeparator = ':';
    bool timeLeadingZero = false;  // hours with a leading zero
    bool twelveHourClock = false;
    std::string timeAM = "AM";  // designators, Windows-1250
    std::string timePM = "PM";
};

// The host's settings for the user (GetLocaleInfoEx on Windows, nl_langinfo of the
// locale the environment names on POSIX), read once; or what a test set.
const RegionalSettings& Regional();
// The settings of a locale the host knows by name ("cs_CZ.UTF-8" on POSIX, "cs-CZ"
// on Windows; empty: the user's own); nothing when the host lacks it.
std::optional<RegionalSettings> LocaleRegional(const std::string& name);
void SetRegional(const RegionalSettings& settings);
// Forget a test's settings and read the host's again.
void ResetRegional();

// Date in the short date format.
std::string ShortDateText(double dateTime);
// Time of day in the long time format: hour (leading zero only when the settings
// ask, 12-hour clock when they ask), separator, minutes and seconds of two digits,
// then a blank and the designator on a 12-hour clock.
std::string LongTimeText(double dateTime);
// The same of a date-time already decoded.
std::string LongTimeText(const DateTimeParts& parts);
// The same into `out`, which has room for `capacity` bytes: gives the text's length,
// and writes it only when it fits (a long designator may not).
std::size_t PutLongTimeText(const DateTimeParts& parts, char* out, std::size_t capacity);
// The same two in the settings given: for work on another thread, which is handed
// the settings rather than reading the process's.
std::string LongTimeText(const DateTimeParts& parts, const RegionalSettings& settings);
std::size_t PutLongTimeText(const DateTimeParts& parts, const RegionalSettings& settings, char* out,
                            std::size_t capacity);

// Pattern formatting of a date-time: yy yyyy m mm (month; minutes right after
// h or hh) n nn (minutes) d dd h hh s ss; letters in either case; ':' gives the
// time separator; anything else is literal. "yymmddhhnnss", "YYYYMMDD",
// "dd.mm.yyyy hh:mm:ss - ". Empty when the value is not a valid date-time.
std::string FormatDateTime(const std::string& pattern, double dateTime);

} // namespace platform
