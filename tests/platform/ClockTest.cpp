/*
 * Checks the conversion between a date held as a double and its calendar parts, the limits of the
 * accepted range, and the readings of the current time. The whole part of the double counts days
 * from 30 December 1899 and the fraction is the time of day. Fixed pairs are tested in both
 * directions first. The last test then compares DecodeDateTime with ReferenceDecode, a plain
 * integer version, over edge values and a million generated ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Clock.h"

using namespace platform;

namespace {

DateTimeParts Parts(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    DateTimeParts p;
    p.year = y, p.month = mo, p.day = d, p.hour = h, p.minute = mi, p.second = s, p.millisecond = ms;
    return p;
}

// Uses EXPECT so that one wrong value shows all its differing fields; the value itself serves just
// as the label.
void ExpectParts(const DateTimeParts& got, const DateTimeParts& want, double value) {
    EXPECT_EQ(got.year, want.year) << value;
    EXPECT_EQ(got.month, want.month) << value;
    EXPECT_EQ(got.day, want.day) << value;
    EXPECT_EQ(got.hour, want.hour) << value;
    EXPECT_EQ(got.minute, want.minute) << value;
    EXPECT_EQ(got.second, want.second) << value;
    EXPECT_EQ(got.millisecond, want.millisecond) << value;
}

} // namespace

TEST(Clock, DayCountsBothWays) {
    struct Case {
        double value;
        DateTimeParts parts;
    };
    const Case cases[] = {
        {0.0, Parts(1899, 12, 30)},
        {2.0, Parts(1900, 1, 1)},
        {61.0, Parts(1900, 3, 1)},  // 1900 is no leap year
        {36526.0, Parts(2000, 1, 1)},
        {36585.0, Parts(2000, 2, 29)},
        {36526.5, Parts(2000, 1, 1, 12)},
        {45292.75, Parts(2024, 1, 1, 18)},
        {-693593.0, Parts(1, 1, 1)},
        {2958465.0, Parts(9999, 12, 31)},
        // Before the epoch: whole days back, the fraction's absolute value as the time.
        {-1.25, Parts(1899, 12, 29, 6)},
        {-2.5, Parts(1899, 12, 28, 12)},
    };
    for (const auto& c : cases) {
        DateTimeParts got;
        ASSERT_TRUE(DecodeDateTime(c.value, got)) << c.value;
        ExpectParts(got, c.parts, c.value);
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.parts), c.value);
    }
}

TEST(Clock, TimeOfDayToTheMillisecond) {
    const double value = EncodeDateTime(Parts(2021, 6, 15, 13, 45, 30, 250));
    DateTimeParts got;
    ASSERT_TRUE(DecodeDateTime(value, got));
    ExpectParts(got, Parts(2021, 6, 15, 13, 45, 30, 250), value);
    // A hair before midnight rounds to the next day, not to 23:59:59.999 plus a bit.
    ASSERT_TRUE(DecodeDateTime(44000.0 - 1e-10, got));
    // 1e-10 of a day is about 0.009 ms, so rounding to milliseconds carries into day 44000 at
    // midnight.
    ExpectParts(got, Parts(2020, 6, 18), 44000.0);
    // Half a day before the epoch is still the epoch's day (the whole part is 0).
    ASSERT_TRUE(DecodeDateTime(-0.5, got));
    ExpectParts(got, Parts(1899, 12, 30, 12), -0.5);
}

TEST(Clock, OutsideTheCalendar) {
    DateTimeParts got;
    // The first two values are one day outside the accepted ends, -693593 and 2958465.
    for (double v : {-693594.0, 2958466.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(DecodeDateTime(v, got)) << v;
}

TEST(Clock, NowIsAValidDateTime) {
    DateTimeParts parts;
    ASSERT_TRUE(DecodeDateTime(Now(), parts));
    EXPECT_GE(parts.year, 2020);
    DateTimeParts now = NowParts();
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

TEST(Clock, TickCountMovesForward) {
    const std::uint32_t first = TickCount();
    const std::uint32_t second = TickCount();
    // The unsigned difference wraps, so the check holds even if the counter passes zero in
    // between: from 0xFFFFFFFF to 1 gives 2.
    EXPECT_GE(static_cast<std::int32_t>(second - first), 0);
}

namespace {

// Decoding in 64-bit divisions throughout, as it was written first: the reference
// for the one in use.
bool ReferenceDecode(double value, DateTimeParts& parts) {
    constexpr std::int64_t msPerDay = 86400000;
    if (!std::isfinite(value)) return false;
    // Rounding comes before the split into day and time, so a time that rounds up to midnight
    // moves the day as well.
    const double totalMs = std::round(value * static_cast<double>(msPerDay));
    // A rough bound before the cast, since converting a double too large for 64 bits is undefined.
    // The exact limits follow below: 2958466.0 passes here and is refused there.
    if (std::fabs(totalMs) > static_cast<double>((2958465 + 1) * msPerDay)) return false;
    const auto ms = static_cast<std::int64_t>(totalMs);
    const std::int64_t days = ms / msPerDay;
    std::int64_t time = ms % msPerDay;
    // Division truncates toward zero, so the remainder takes the sign of the value. For -1.25, ms
    // is -108000000: days is -1 and the remainder -21600000, which becomes 06:00.
    if (time < 0) time = -time;
    if (days < -693593 || days > 2958465) return false;
    // Shifts the count to start at 1 March of year 0, which puts the leap day at the end of a
    // counted year. Value 0 gives z = 693899, then era 4, yoe 299, doy 304 and mp 9: 30 December
    // 1899.
    std::int64_t z = days - 25569 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    parts.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    parts.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the counted year that began in March, so they belong to the next
    // calendar year.
    parts.year = static_cast<int>(yoe + era * 400 + (parts.month <= 2));
    parts.hour = static_cast<int>(time / 3600000);
    parts.minute = static_cast<int>(time / 60000 % 60);
    parts.second = static_cast<int>(time / 1000 % 60);
    parts.millisecond = static_cast<int>(time % 1000);
    return true;
}

}  // namespace

TEST(Clock, DecodingGivesTheReferencesPartsForEveryKindOfValue) {
    std::vector<double> values = {0.0, -0.0, 1e-300, -1e-300, 2958465.99999999, 2958466.0, 2958466.0000001,
                                  -693593.0, -693593.9999999, -693594.0, -693594.5, 1e300, -1e300,
                                  std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest(), std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    // A fixed seed repeats the same values in each run, so a failure can be reproduced. It must
    // not be zero, or the shifts below would yield nothing but zeros.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t r = next();
        // Days across the range, both signs; the times near midnight and noon, and any.
        const double day = static_cast<double>(static_cast<std::int64_t>(r % 3700000) - 720000);
        // Up to a millionth of a day either way, about 86 ms, in steps finer than a millisecond,
        // to hit the rounding borders.
        const double near = static_cast<double>(static_cast<std::int64_t>(next() % 2001) - 1000) * 1e-9;
        values.push_back(day + near);
        values.push_back(day + 0.5 + near);
        values.push_back(day + static_cast<double>(next() % 1000000007) / 1000000007.0);
        values.push_back(-(day + static_cast<double>(next() % 86400000) / 86400000.0));
        // Any bit pattern: tiny, huge, not a number.
        std::uint64_t bits = next();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
    }
    for (const double v : values) {
        DateTimeParts want, got;
        const bool wanted = ReferenceDecode(v, want);
        ASSERT_EQ(DecodeDateTime(v, got), wanted) << v;
        // For a refused value the reference returns before it fills any part, so there is nothing
        // to compare.
        if (wanted) ExpectParts(got, want, v);
        // Stops at the first value that differs instead of reporting up to a million.
        if (::testing::Test::HasFailure()) FAIL() << v;
    }
}
