#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Clock.h"

using namespace platform;

namespace {

DateTimeParts Parts(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    DateTimeParts p;
    p.year = y, p.month = mo, p.day = d, p.hour = h, p.minute = mi, p.second = s, p.millisecond = ms;
    return p;
}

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
    ExpectParts(got, Parts(2020, 6, 18), 44000.0);
    // Half a day before the epoch is still the epoch's day (the whole part is 0).
    ASSERT_TRUE(DecodeDateTime(-0.5, got));
    ExpectParts(got, Parts(1899, 12, 30, 12), -0.5);
}

TEST(Clock, OutsideTheCalendar) {
    DateTimeParts got;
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
    EXPECT_GE(static_cast<std::int32_t>(second - first), 0);
}
