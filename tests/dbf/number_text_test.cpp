// Number texts: exact rounding from the binary value, ties away from zero, fitting
// to a field without ever storing another number, and no dependence on the locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// The first way these texts were made, kept as the witness for the quick one: the
// value's binary expansion written out in full (every binary fraction has a finite
// decimal one), then rounded as text. Slow, and plainly exact. The expansion is
// made once per value and each rounding once, so that the witness can afford every
// field shape.
class Expansion {
  public:
    Expansion(long double value, int maxDecimals)
        : finite_(std::isfinite(value)),
          exact_(finite_ ? ExactText(value, maxDecimals) : std::string()),
          rounded_(static_cast<std::size_t>(maxDecimals) + 1) {}

    std::string FixedText(int decimals) const { return finite_ ? Rounded(decimals) : std::string(); }

    std::string FitNumber(int decimals, int width) const {
        if (finite_)
            for (int d = decimals; d >= 0; --d)
                if (static_cast<int>(Rounded(d).size()) <= width) return Rounded(d);
        return std::string(static_cast<std::size_t>(width), '*');
    }

  private:
    static std::string ExactText(long double value, int decimals) {
        int exponent = 0;
        std::frexp(value, &exponent);
        // Far below half a unit of the last decimal: zero (a subnormal would need
        // some 16000 digits).
        if (value == 0 || exponent < -(4 * decimals + 8)) return "0";
        const int fractionDigits = std::max(0, std::numeric_limits<long double>::digits - exponent);
        const int integerDigits = std::max(exponent, 1) * 30103 / 100000 + 2;
        std::string buffer(static_cast<std::size_t>(integerDigits + fractionDigits + 3), '\0');
        const auto result = dbf::FixedChars(buffer.data(), buffer.data() + buffer.size(), value, fractionDigits);
        if (result.ec != std::errc()) return "0";
        buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
        return buffer;
    }

    const std::string& Rounded(int decimals) const {
        std::string& text = rounded_[static_cast<std::size_t>(decimals)];
        if (text.empty()) text = dbf::RoundDecimalText(exact_, decimals);
        return text;
    }

    bool finite_;
    std::string exact_;
    mutable std::vector<std::string> rounded_;  // a rounded text is never empty
};

std::string Hex(long double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex);
    return "0x" + std::string(buffer, result.ptr);
}

// Compares the texts with the expansion's; names the value exactly (in hexadecimal)
// and stops reporting after a few differences, counting the rest.
class SameAsExpansion : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_EQ(differences_, 0) << "texts that differ from the expansion's"; }

    // Every text of the value asked for, against the expansion's.
    void Check(long double value, int fixedDecimals, int fitDecimals, int fitWidth) {
        const Expansion expansion(value, std::max(fixedDecimals, fitDecimals));
        Compare(dbf::FixedText(value, fixedDecimals), expansion.FixedText(fixedDecimals), value, fixedDecimals, -1);
        Compare(dbf::FitNumber(value, fitDecimals, fitWidth), expansion.FitNumber(fitDecimals, fitWidth), value,
                fitDecimals, fitWidth);
    }
    void CheckAllShapes(long double value) {
        const Expansion expansion(value, maxFixedDecimals);
        for (int decimals = 0; decimals <= maxFixedDecimals; ++decimals)
            Compare(dbf::FixedText(value, decimals), expansion.FixedText(decimals), value, decimals, -1);
        for (int decimals = 0; decimals <= 15; ++decimals)
            for (int width = 1; width <= 20; ++width)
                Compare(dbf::FitNumber(value, decimals, width), expansion.FitNumber(decimals, width), value,
                        decimals, width);
    }

    // Beyond the decimals of any numeric field, where 10^d no longer fits 64 bits.
    static constexpr int maxFixedDecimals = 40;

  private:
    void Compare(const std::string& got, const std::string& expected, long double value, int decimals, int width) {
        if (got == expected) return;
        if (++differences_ <= 10)
            ADD_FAILURE() << Hex(value) << " (" << static_cast<double>(value) << ") to " << decimals << " decimals"
                          << (width >= 0 ? " in " + std::to_string(width) : std::string()) << ": \"" << got
                          << "\", the expansion gives \"" << expected << '"';
    }

    // The texts hold under any locale; the Czech one writes a decimal comma
    // wherever something leans on it.
    const testutil::ScopedCLocale czech_{testutil::kCzechCLocale};
    int differences_ = 0;
};

// Values at and around the places where rounding and fitting turn: exact ties at
// every number of decimals (the odd multiples of 2^-(d+1)), decimal amounts that
// lie just off a tie, powers of ten and the halves below them, values beyond 128
// bits, subnormals and the limits; each with its neighbours and both signs.
std::vector<long double> EdgeValues() {
    using Long = std::numeric_limits<long double>;
    using Double = std::numeric_limits<double>;
    std::vector<long double> values = {
        0.0L,         Long::quiet_NaN(), Long::infinity(), Long::max(),    Long::min(),        Long::denorm_min(),
        Double::max(), Double::min(),    Double::denorm_min(), 1e-300,     1e-30L,             1e30L,
        1e38L,        1e300L,            1.005,            1.005L,         2.675,              2.675L,
        0.445,        999.995,           9.995L,           0.1,            0.1L,               1234.567L,
        std::ldexp(879609302221.0L, -43), std::ldexp(735288303206.0L, -38),
    };
    for (int bits : {63, 64, 65, 96, 126, 127, 128, 129, 130, 200}) values.push_back(std::ldexp(1.0L, bits));
    const long double odds[] = {1,      3,       5,      25,   12345, 999999, std::ldexp(1.0L, 40) + 1,
                                std::ldexp(1.0L, 53) - 1, std::ldexp(1.0L, 63) + 1, std::ldexp(1.0L, 64) - 1};
    for (int d = 0; d <= 40; ++d)  // 40: maxFixedDecimals
        for (long double odd : odds) values.push_back(std::ldexp(odd, -(d + 1)));
    for (int k = 0; k <= 22; ++k) {
        const long double power = std::pow(10.0L, static_cast<long double>(k));
        values.push_back(power);
        values.push_back(static_cast<double>(power));
        for (int d = 0; d <= 15; d += 3) {
            const long double half = 0.5L * std::pow(10.0L, static_cast<long double>(-d));
            values.push_back(power - half);
            values.push_back(static_cast<double>(power) - static_cast<double>(half));
        }
    }
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) {
        const long double v = values[i];
        values.push_back(std::nextafter(v, Long::infinity()));
        values.push_back(std::nextafter(v, -Long::infinity()));
        const double d = static_cast<double>(v);
        values.push_back(std::nextafter(d, Double::infinity()));
        values.push_back(std::nextafter(d, -Double::infinity()));
    }
    const std::size_t withNeighbours = values.size();
    for (std::size_t i = 0; i < withNeighbours; ++i) values.push_back(-values[i]);
    return values;
}

// Deterministic values of every kind: long doubles and doubles across magnitudes
// from far below a cent to beyond 128 bits, doubles of any bits, decimal amounts,
// values of 40 significant bits, and exact ties with their neighbours.
long double RandomValue(std::mt19937_64& random) {
    const std::uint64_t bits = random();
    const int exponent = static_cast<int>(random() % 240) - 100;
    long double value = 0;
    switch (random() % 6) {
        case 0:
            value = std::ldexp(static_cast<long double>(bits | (std::uint64_t{1} << 63)), exponent - 64);
            break;
        case 1:
            value = std::ldexp(static_cast<double>(bits >> 11), exponent - 53);
            break;
        case 2: {
            double any = 0;
            static_assert(sizeof any == sizeof bits);
            std::memcpy(&any, &bits, sizeof any);
            value = any;
            break;
        }
        case 3: {
            const long double scale = std::pow(10.0L, static_cast<long double>(random() % 8));
            const auto amount = static_cast<long double>(bits % 10'000'000'000'000ULL);
            value = random() % 2 ? amount / scale : static_cast<double>(amount) / static_cast<double>(scale);
            break;
        }
        case 4:
            // A 6-byte real's 40 significant bits, as the old files hold amounts.
            value = std::ldexp(static_cast<long double>((bits >> 24) | (std::uint64_t{1} << 39)), exponent / 4 - 39);
            break;
        default: {
            const int decimals = static_cast<int>(random() % 16);
            value = std::ldexp(static_cast<long double>((bits >> (random() % 64)) | 1), -(decimals + 1));
            if (random() % 3 == 0) value = std::nextafter(value, random() % 2 ? 1e300L : -1e300L);
            break;
        }
    }
    return random() % 2 ? -value : value;
}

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

TEST_F(SameAsExpansion, EdgeValuesInEveryFieldShape) {
    for (const long double value : EdgeValues()) CheckAllShapes(value);
}

TEST_F(SameAsExpansion, RandomValues) {
    std::mt19937_64 random(1994);
    for (int i = 0; i < 300000; ++i) {
        const long double value = RandomValue(random);
        const int fixedDecimals = static_cast<int>(random() % (maxFixedDecimals + 1));
        const int fitDecimals = static_cast<int>(random() % 16);
        Check(value, fixedDecimals, fitDecimals, 1 + static_cast<int>(random() % 40));
    }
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

}  // namespace
