#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/Locale.h"

using namespace platform;

namespace {

RegionalSettings Czech() {
    RegionalSettings r;
    r.shortDateFormat = "d.M.yyyy";
    r.timeSeparator = ':';
    r.timeLeadingZero = false;
    r.twelveHourClock = false;
    return r;
}

double At(int y, int mo, int d, int h, int mi, int s) {
    DateTimeParts p;
    p.year = y, p.month = mo, p.day = d, p.hour = h, p.minute = mi, p.second = s;
    return EncodeDateTime(p);
}

class LocaleTest : public ::testing::Test {
protected:
    void TearDown() override { ResetRegional(); }
};

bool HasLocale(const char* name) {
    locale_t loc = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return false;
    freelocale(loc);
    return true;
}

// Sets LC_ALL for the test's reading of the host settings and puts it back.
class ScopedLcAll {
public:
    explicit ScopedLcAll(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) old_ = old, had_ = true;
        setenv("LC_ALL", value, 1);
        ResetRegional();
    }
    ~ScopedLcAll() {
        if (had_) setenv("LC_ALL", old_.c_str(), 1);
        else unsetenv("LC_ALL");
        ResetRegional();
    }

private:
    std::string old_;
    bool had_ = false;
};

} // namespace

TEST_F(LocaleTest, ShortDateByTheFormat) {
    const double date = At(2024, 3, 5, 14, 7, 9);
    const std::pair<const char*, const char*> cases[] = {
        {"d.M.yyyy", "5.3.2024"},     {"dd.MM.yyyy", "05.03.2024"}, {"yyyy-MM-dd", "2024-03-05"},
        {"M/d/yy", "3/5/24"},         {"d. M. yyyy", "5. 3. 2024"}, {"yyyy'r.' d.M", "2024r. 5.3"},
    };
    for (const auto& [format, text] : cases) {
        RegionalSettings r = Czech();
        r.shortDateFormat = format;
        SetRegional(r);
        EXPECT_EQ(ShortDateText(date), text) << format;
    }
    SetRegional(Czech());
    EXPECT_EQ(ShortDateText(At(1, 1, 1, 0, 0, 0)), "1.1.0001");
    EXPECT_EQ(ShortDateText(1e300), "");
}

TEST_F(LocaleTest, LongTimeBySettings) {
    struct Case {
        bool leadingZero, twelveHour;
        char separator;
        int hour;
        const char* text;
    };
    const Case cases[] = {
        {false, false, ':', 9, "9:05:07"},       {true, false, ':', 9, "09:05:07"},
        {false, false, '.', 23, "23.05.07"},     {false, false, ':', 0, "0:05:07"},
        {false, true, ':', 0, "12:05:07 dop."},  {false, true, ':', 9, "9:05:07 dop."},
        {true, true, ':', 9, "09:05:07 dop."},   {false, true, ':', 12, "12:05:07 odp."},
        {false, true, ':', 13, "1:05:07 odp."},  {true, true, ':', 23, "11:05:07 odp."},
    };
    for (const auto& c : cases) {
        RegionalSettings r = Czech();
        r.timeLeadingZero = c.leadingZero;
        r.twelveHourClock = c.twelveHour;
        r.timeSeparator = c.separator;
        r.timeAM = Cp1250FromUtf8("dop.");
        r.timePM = Cp1250FromUtf8("odp.");
        SetRegional(r);
        EXPECT_EQ(LongTimeText(At(2024, 3, 5, c.hour, 5, 7)), c.text) << c.hour << " " << c.twelveHour;
    }
    RegionalSettings r = Czech();
    r.twelveHourClock = true;
    r.timeAM = "";
    SetRegional(r);
    EXPECT_EQ(LongTimeText(At(2024, 3, 5, 1, 2, 3)), "1:02:03");  // no designator, no blank
}

TEST_F(LocaleTest, FormatDateTimePatterns) {
    SetRegional(Czech());
    const double value = At(2007, 2, 3, 4, 5, 6);
    const std::pair<const char*, const char*> cases[] = {
        {"yymmddhhnnss", "070203040506"},
        {"YYYYMMDD", "20070203"},
        {"dd.mm.yyyy hh:mm:ss - ", "03.02.2007 04:05:06 - "},
        {"d.m.yy h:n:s", "3.2.07 4:5:6"},
        {"hh:mm", "04:05"},      // minutes after an hour, across the separator
        {"mm hh mm", "02 04 05"},
        {"yyy", "0707"},         // yy, then y as two digits again
        {"Ab-c_ ", "Ab-c_ "},    // other letters are literal
        {"", ""},
    };
    for (const auto& [pattern, text] : cases) EXPECT_EQ(FormatDateTime(pattern, value), text) << pattern;

    RegionalSettings r = Czech();
    r.timeSeparator = '.';
    SetRegional(r);
    EXPECT_EQ(FormatDateTime("hh:nn:ss", value), "04.05.06");
    EXPECT_EQ(FormatDateTime("yyyy", 1e300), "");
}

TEST_F(LocaleTest, HostSettingsOfTheCzechLocale) {
    if (!HasLocale("cs_CZ.UTF-8")) GTEST_SKIP() << "locale cs_CZ.UTF-8 is not installed";
    ScopedLcAll czech("cs_CZ.UTF-8");
    const RegionalSettings& r = Regional();
    EXPECT_EQ(r.shortDateFormat, "d.M.yyyy");
    EXPECT_EQ(r.timeSeparator, ':');
    EXPECT_FALSE(r.twelveHourClock);
    EXPECT_EQ(ShortDateText(At(2024, 3, 5, 0, 0, 0)), "5.3.2024");
}

TEST_F(LocaleTest, HostSettingsOfThePosixLocale) {
    ScopedLcAll posix("C");
    const RegionalSettings& r = Regional();
    EXPECT_EQ(r.shortDateFormat, "MM/dd/yy");
    EXPECT_EQ(r.timeSeparator, ':');
    EXPECT_TRUE(r.timeLeadingZero);
    EXPECT_FALSE(r.twelveHourClock);
    EXPECT_EQ(r.timeAM, "AM");
    EXPECT_EQ(r.timePM, "PM");
}

TEST_F(LocaleTest, TestSettingsStayUntilReset) {
    RegionalSettings r = Czech();
    r.shortDateFormat = "yyyy";
    SetRegional(r);
    EXPECT_EQ(Regional().shortDateFormat, "yyyy");
    ResetRegional();
    EXPECT_NE(Regional().shortDateFormat, "yyyy");
}
