// Number texts: exact rounding from the binary value, ties away from zero, fitting
// to a field without ever storing another number, and no dependence on the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "dbf/NumberText.h"
#include "tests/common/CzechLocale.h"

namespace {

struct FixedCase {
    long double value;
    int decimals;
    const char* expected;
};

const FixedCase fixedCases[] = {
    {12.125L, 2, "12.13"},                      // exactly halfway in binary: away from zero
    {-12.125L, 2, "-12.13"},
    {0.125L, 2, "0.13"},
    {2.5L, 0, "3"},
    {-2.5L, 0, "-3"},
    {1234.567L, 2, "1234.57"},
    {1234.567L, 0, "1235"},
    {12.5L, 2, "12.50"},
    {-3.0L, 0, "-3"},
    {1.005L, 2, "1.00"},                        // 1.005 lies just below in binary
    {static_cast<long double>(1.005), 2, "1.00"},
    {999.995, 2, "1000.00"},                    // the double lies just above
    {0.125L - std::ldexp(1.0L, -60), 2, "0.12"},  // below half only in long double
    {0.125L + std::ldexp(1.0L, -60), 2, "0.13"},
    {std::ldexp(879609302221.0L, -43), 2, "0.10"},  // the 6-byte real nearest 0.1
    {std::ldexp(735288303206.0L, -38), 2, "2.67"},  // the 6-byte real nearest 2.675
    {std::ldexp(1.0L, 70), 0, "1180591620717411303424"},  // beyond 18 digits, still exact
    {-0.004L, 2, "0.00"},                       // rounds to zero: no sign
    {-0.0L, 2, "0.00"},
    {0.0L, 0, "0"},
    {std::numeric_limits<long double>::denorm_min(), 2, "0.00"},
    {9.995L, 1, "10.0"},
};

void ExpectFixedCases() {
    for (const auto& c : fixedCases)
        EXPECT_EQ(dbf::FixedText(c.value, c.decimals), c.expected) << static_cast<double>(c.value) << " to "
                                                                     << c.decimals;
}

struct FitCase {
    long double value;
    int decimals;
    int width;
    const char* expected;
};

const FitCase fitCases[] = {
    {1234.567L, 2, 10, "1234.57"},
    {1234.567L, 2, 6, "1234.6"},   // fewer decimals first
    {1234.567L, 2, 4, "1235"},
    {1234.567L, 2, 3, "***"},      // the integer part does not fit
    {0.445, 2, 3, "0.4"},          // rounded from the value, not from "0.45"
    {-7.0L, 0, 3, "-7"},
    {123456.0L, 0, 3, "***"},
    {99.96L, 2, 4, "100"},
    {std::numeric_limits<long double>::infinity(), 2, 5, "*****"},
    {std::numeric_limits<long double>::quiet_NaN(), 2, 5, "*****"},
    {std::numeric_limits<long double>::max(), 2, 5, "*****"},
    {-std::numeric_limits<long double>::max(), 0, 5, "*****"},
};

}  // namespace

TEST(NumberText, FixedTextRoundsTheExactValueTiesAwayFromZero) { ExpectFixedCases(); }

TEST(NumberText, FixedTextOfExtremeValues) {
    EXPECT_EQ(dbf::FixedText(std::numeric_limits<long double>::max(), 0).size(), 4933u);
    EXPECT_EQ(dbf::FixedText(-std::numeric_limits<long double>::max(), 1).size(), 4936u);
    EXPECT_EQ(dbf::FixedText(std::numeric_limits<long double>::infinity(), 2), "");
    EXPECT_EQ(dbf::FixedText(std::numeric_limits<long double>::quiet_NaN(), 2), "");
}

TEST(NumberText, FitNumberKeepsFewerDecimalsThenFillsWithStars) {
    for (const auto& c : fitCases)
        EXPECT_EQ(dbf::FitNumber(c.value, c.decimals, c.width), c.expected)
            << static_cast<double>(c.value) << " in " << c.width << "," << c.decimals;
}

TEST(NumberText, FitNumberTextNeverCutsANumberOnTheLeft) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"12.5", 6, "  12.5"}, {"123456", 4, "****"}, {"12.345", 5, "12.35"}, {"12.345", 4, "12.3"},
        {"12.345", 2, "12"},   {"-12.5", 3, "-13"},   {"99.96", 4, " 100"},   {"   12", 2, "12"},
        {"", 3, "   "},        {"abcdefg", 3, "***"}, {"1.2.3", 4, "****"},   {"-", 3, "  -"},
    };
    for (const auto& c : cases) EXPECT_EQ(dbf::FitNumberText(c.text, c.width), c.expected) << c.text;
}

TEST(NumberText, WholeNumberOrZero) {
    struct Case {
        const char* text;
        std::int32_t expected;
    } cases[] = {{"        17", 17}, {"17  ", 17}, {"   ", 0},         {"", 0},          {"1x", 0},
                 {"-3", -3},         {"+5", 5},     {"99999999999", 0}, {"2147483647", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(dbf::WholeNumberOrZero(c.text), c.expected) << c.text;
}

TEST(NumberText, UnderACzechLocaleTheSeparatorStaysAPoint) {
    const testutil::ScopedCLocale czech(testutil::kCzechCLocale);
    if (!czech.Active()) GTEST_SKIP() << testutil::kCzechCLocale << " is not installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale should write a decimal comma";
    ExpectFixedCases();
    for (const auto& c : fitCases) EXPECT_EQ(dbf::FitNumber(c.value, c.decimals, c.width), c.expected);
    EXPECT_EQ(dbf::FitNumberText("12.345", 4), "12.3");
}
