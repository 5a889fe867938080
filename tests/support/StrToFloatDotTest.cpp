#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "support/StrToFloatDot.h"
#include "tests/common/CzechLocale.h"

using support::StrToFloatDot;

namespace {

// Number reading must not depend on the process locale: every case runs under the
// POSIX locale and under a Czech one, where the C library's decimal mark is a comma.
class StrToFloatDotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        locale_ = std::make_unique<testutil::ScopedCLocale>(GetParam());
        // A skip in SetUp also keeps the test body from running, so a missing locale shows as
        // skipped and not as passed.
        if (!locale_->Active()) GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    void TearDown() override { locale_.reset(); }

private:
    std::unique_ptr<testutil::ScopedCLocale> locale_;
};

// Scaling 1 by a power of two is exact, so the expected values carry no rounding of their own.
long double Pow2(int e) {
    return std::ldexp(1.0L, e);
}

TEST_P(StrToFloatDotTest, ReadsCommaOrPoint) {
    const std::pair<const char*, long double> cases[] = {
        {"12,5", 12.5L}, {"12.5", 12.5L},   {"  -3", -3.0L}, {"1,5E2", 150.0L}, {"", 0.0L},
        {"+7", 7.0L},    {"-0,25", -0.25L}, {",5", 0.5L},    {"5.", 5.0L},      {"1E+2", 100.0L},
        {"2e-3", *StrToFloatDot("0.002")},  {"007", 7.0L},   {"0", 0.0L},       {"-0", 0.0L},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(StrToFloatDot(text), value) << text;
}

TEST_P(StrToFloatDotTest, MalformedTextsGiveTheNumberAtTheStart) {
    const std::pair<const char*, long double> cases[] = {
        {"12.5 ", 12.5L}, {"12.5abc", 12.5L}, {"1e", 1.0L},   {"1e+", 1.0L},  {"3E-x", 3.0L},
        {"-", 0.0L},      {".", 0.0L},        {"-.", 0.0L},   {"abc", 0.0L},  {"inf", 0.0L},
        {"nan", 0.0L},    {"0x10", 0.0L},     {"\t5", 0.0L},  {"- 5", 0.0L},  {"1 000", 1.0L},
        {"++1", 0.0L},    {"1.234,56", *StrToFloatDot("1.234")},  // stops at the second mark
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(StrToFloatDot(text), value) << text;
}

TEST_P(StrToFloatDotTest, RoundsToFortyBitsHalvesAwayFromZero) {
    struct Case {
        const char* text;
        long double value;
    };
    // 0.1 * 2^43 is 879609302220.8, which rounds to the 40-bit integer 879609302221.
    const Case cases[] = {
        // 1 + 2^-40 lies halfway between two 6-byte reals: away from zero.
        {"1.0000000000009094947017729282379150390625", 1.0L + Pow2(-39)},
        {"-1.0000000000009094947017729282379150390625", -(1.0L + Pow2(-39))},
        {"1.00000000000045474735088646411895751953125", 1.0L},  // 1 + 2^-41: below half
        {"0.1", 879609302221.0L * Pow2(-43)},
        {"0,1", 879609302221.0L * Pow2(-43)},
        {"123456789012345", 123456789012352.0L},  // 47 bits: the last 7 go, rounding up
    };
    for (const auto& c : cases) EXPECT_EQ(StrToFloatDot(c.text), c.value) << c.text;
}

TEST_P(StrToFloatDotTest, RangeOfTheSixByteReal) {
    EXPECT_EQ(StrToFloatDot("1e-39"), 0.0L);
    EXPECT_EQ(StrToFloatDot("-2.9e-39"), 0.0L);
    EXPECT_EQ(StrToFloatDot("1e-5000"), 0.0L);
    EXPECT_EQ(StrToFloatDot("0e99999"), 0.0L);
    EXPECT_EQ(StrToFloatDot("2.93873587705571876992184134305561419454666389193021880377187926569604314863681793212890625E-39"),
              Pow2(-128));
    // The largest 6-byte real, (2 - 2^-39) * 2^126, and the value halfway above it.
    EXPECT_EQ(StrToFloatDot("170141183460314489226776631181521715200"), Pow2(127) - Pow2(87));
    // Too large for it: no number.
    for (const char* text : {"170141183460391860479231967448702910464", "1.8e38", "-1e39", "1e5000",
                             "1e99999999999999999999"})
        EXPECT_EQ(StrToFloatDot(text), std::nullopt) << text;
    EXPECT_EQ(StrToFloatDot("1e-99999999999999999999"), 0.0L);
    EXPECT_EQ(StrToFloatDot("1.7e38"), std::round(1.7e38L / Pow2(87)) * Pow2(87));
}

// Test names may hold only letters, digits and underscores, so the locale names are replaced by
// plain words.
INSTANTIATE_TEST_SUITE_P(Locales, StrToFloatDotTest, ::testing::Values("C", testutil::kCzechCLocale),
                         [](const auto& locale) { return std::string(locale.param) == "C" ? "Posix" : "Czech"; });

} // namespace
