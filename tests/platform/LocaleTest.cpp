/*
 * Checks how dates and times are written under given regional settings, and what settings the
 * host's own named locales yield. The formatting functions take no settings argument: they use the
 * current ones, so a test first builds a RegionalSettings, makes it current with SetRegional and
 * then compares the text. Those current settings are shared by the whole process, which is why the
 * fixture resets them after each test. Expected texts are spelled out in tables, one row per case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>

#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/Locale.h"

using namespace platform;

namespace {

// The base that tests copy and then change field by field. The AM and PM designators keep their
// defaults here, so a test that turns on the twelve-hour clock sets the one it is going to print.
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
    // Runs after a failed ASSERT or a skip as well, so settings made by one test do not reach the
    // next.
    void TearDown() override { ResetRegional(); }
};

TEST_F(LocaleTest, ShortDateByTheFormat) {
    const double date = At(2024, 3, 5, 14, 7, 9);
    // Single and double letters differ in padding (5 or 05), and text in single quotes is copied
    // without them: "yyyy'r.' d.M" gives "2024r. 5.3".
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
    // The year is padded to four digits even when it has one; 1e300 below lies beyond any calendar
    // date and gives an empty text rather than an error.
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
    // Minute 5 and second 7 are the same in every row and keep two digits; the leading-zero
    // setting concerns the hour alone. On the twelve-hour clock 0 becomes 12 dop., 12 stays 12
    // odp. and 13 becomes 1 odp.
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
        // Set for the 24-hour rows too, which shows that the designators are left out there.
        r.timeAM = Cp1250FromUtf8("dop.");
        r.timePM = Cp1250FromUtf8("odp.");
        SetRegional(r);
        EXPECT_EQ(LongTimeText(At(2024, 3, 5, c.hour, 5, 7)), c.text) << c.hour << " " << c.twelveHour;
        // Into a buffer: the same text when it fits, nothing written when it does not.
        DateTimeParts parts;
        ASSERT_TRUE(DecodeDateTime(At(2024, 3, 5, c.hour, 5, 7), parts));
        const std::string text = c.text;
        // The longest text of the table, "12:05:07 dop.", has 13 characters, so there is room for
        // an untouched '#' after it.
        char buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        // One character too few: the return value is still the full length needed (7 for "9:05:07"
        // with room for 6), so a caller can tell that the text did not fit by comparing it with
        // the size it passed.
        EXPECT_EQ(PutLongTimeText(parts, buffer, text.size() - 1), text.size()) << c.text;
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#')) << c.text;
        EXPECT_EQ(PutLongTimeText(parts, buffer, text.size()), text.size()) << c.text;
        EXPECT_EQ(std::string(buffer, text.size()), text);
        // No terminating zero is written after the text; the caller has to go by the returned
        // length.
        EXPECT_EQ(buffer[text.size()], '#') << c.text;
    }
    // A designator longer than any buffer kept for it.
    RegionalSettings longer = Czech();
    longer.twelveHourClock = true;
    longer.timePM = std::string(40, 'p');
    SetRegional(longer);
    EXPECT_EQ(LongTimeText(At(2024, 3, 5, 13, 5, 7)), "1:05:07 " + std::string(40, 'p'));
    RegionalSettings r = Czech();
    r.twelveHourClock = true;
    r.timeAM = "";
    SetRegional(r);
    EXPECT_EQ(LongTimeText(At(2024, 3, 5, 1, 2, 3)), "1:02:03");  // no designator, no blank
}

TEST_F(LocaleTest, FormatDateTimePatterns) {
    SetRegional(Czech());
    // Year, month, day, hour, minute and second all differ, so a part written in the place of
    // another shows up in the text.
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

    // The ':' of a pattern stands for the current time separator and is not a literal: with '.'
    // set, "hh:nn:ss" gives "04.05.06".
    RegionalSettings r = Czech();
    r.timeSeparator = '.';
    SetRegional(r);
    EXPECT_EQ(FormatDateTime("hh:nn:ss", value), "04.05.06");
    EXPECT_EQ(FormatDateTime("yyyy", 1e300), "");
}

// What the host's own locales give, each under the name the host knows it by
// (the Czech one last: a host without it skips only that). The Czech short date of
// Windows has changed between its versions ("d.M.yyyy", "dd.MM.yyyy"; Wine's
// "d. M. yyyy"): there it is checked by the date it writes.
TEST_F(LocaleTest, HostSettingsOfNamedLocales) {
    // A short date format or AM designator left empty in the expected settings is not compared; an
    // empty AM leaves out PM as well.
    struct Case {
        const char* name;
        RegionalSettings settings;
        const char* dateText;  // a regular expression
    };
#ifdef _WIN32
    // The Czech expression accepts "5.3.2024", "05.03.2024" and "5. 3. 2024" alike.
    const Case cases[] = {
        {"en-US", {"M/d/yyyy", ':', false, true, "AM", "PM"}, "3/5/2024"},
        {"cs-CZ", {"", ':', false, false, "dop.", "odp."}, "0?5\\. ?0?3\\. ?2024"},
    };
#else
    const Case cases[] = {
        {"C", {"MM/dd/yy", ':', true, false, "AM", "PM"}, "03/05/24"},
        {"cs_CZ.UTF-8", {"d.M.yyyy", ':', true, false, "", ""}, "5\\.3\\.2024"},
    };
#endif
    for (const auto& c : cases) {
        const std::optional<RegionalSettings> r = LocaleRegional(c.name);
        if (!r) GTEST_SKIP() << "the host lacks the locale " << c.name;
        if (!c.settings.shortDateFormat.empty()) {
            EXPECT_EQ(r->shortDateFormat, c.settings.shortDateFormat) << c.name;
        }
        EXPECT_EQ(r->timeSeparator, c.settings.timeSeparator) << c.name;
        EXPECT_EQ(r->timeLeadingZero, c.settings.timeLeadingZero) << c.name;
        EXPECT_EQ(r->twelveHourClock, c.settings.twelveHourClock) << c.name;
        if (!c.settings.timeAM.empty()) {
            EXPECT_EQ(r->timeAM, Cp1250FromUtf8(c.settings.timeAM)) << c.name;
            EXPECT_EQ(r->timePM, Cp1250FromUtf8(c.settings.timePM)) << c.name;
        }
        // Makes the host's settings current so that the format is tried on a real date, not just
        // compared as a string. The expression must match the whole text, not a part of it.
        SetRegional(*r);
        EXPECT_TRUE(std::regex_match(ShortDateText(At(2024, 3, 5, 0, 0, 0)), std::regex(c.dateText)))
            << c.name << ": " << ShortDateText(At(2024, 3, 5, 0, 0, 0));
    }
    EXPECT_FALSE(LocaleRegional("xx_NOSUCH"));
}

TEST_F(LocaleTest, TestSettingsStayUntilReset) {
    RegionalSettings r = Czech();
    r.shortDateFormat = "yyyy";
    SetRegional(r);
    EXPECT_EQ(Regional().shortDateFormat, "yyyy");
    ResetRegional();
    // What the reset brings back depends on the host, so the test can ask only that the value it
    // set is gone.
    EXPECT_NE(Regional().shortDateFormat, "yyyy");
}

} // namespace
