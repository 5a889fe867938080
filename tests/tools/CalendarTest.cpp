// Day numbers of the old date-times.
#include <gtest/gtest.h>

#include "tools/Calendar.h"

namespace {

// The days from 1 January to 1 March are 59 in 1900 (2 to 61) and 60 in 2000 (36526 to 36586):
// 1900 has no 29 February, 2000 has one.
TEST(Calendar, DayNumbersCountFromThe30thOfDecember1899) {
    struct Case {
        int year, month, day;
        std::int64_t number;
    } cases[] = {
        {1899, 12, 30, 0}, {1900, 1, 1, 2}, {1900, 3, 1, 61}, {2000, 1, 1, 36526}, {2000, 3, 1, 36586},
        {1999, 3, 15, 36234}, {2004, 12, 31, 38352},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gendata::DayNumber(c.year, c.month, c.day), c.number) << c.year << "-" << c.month << "-" << c.day;
        // The same cases serve backwards, from number to year.
        EXPECT_EQ(gendata::YearOfDay(c.number), c.year) << c.number;
    }
    // Last and first day of a year.
    EXPECT_EQ(gendata::YearOfDay(gendata::DayNumber(2001, 1, 1) - 1), 2000);
    EXPECT_EQ(gendata::YearOfDay(gendata::DayNumber(2001, 1, 1)), 2001);
}

TEST(Calendar, TimeOfDayIsTheFraction) {
    // 43200 of 86400 seconds is 0.5, which a double holds exactly, so plain equality works.
    EXPECT_EQ(gendata::DateTime(36526, 12 * 3600), 36526.5);
    EXPECT_EQ(gendata::DateTime(36526, 0), 36526.0);
}

} // namespace
