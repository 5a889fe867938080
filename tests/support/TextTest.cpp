/*
 * Checks the small string helpers: picking a line or an item by number, counting items, padding
 * numbers and ending a path with a backslash. Numbering starts at 1, and number 0 or one past the
 * end gives an empty string, not an error. Most tests walk a table of inputs and results.
 */
#include <gtest/gtest.h>

#include "support/Text.h"

using namespace support;

TEST(ExtractLine, LinesEndAtCarriageReturns) {
    struct Case {
        std::string text;
        std::uint8_t n;
        std::string line;
    };
    const Case cases[] = {
        {"abc", 1, "abc"},
        {"abc", 2, ""},
        {"a\r\nb", 1, "a"},
        {"a\r\nb", 2, "b"},
        {"a\r\nb", 3, ""},
        {"a\nb", 1, "a\nb"},  // a lone LF is part of the line
        {"a\r\r\nb", 1, "a"},
        {"a\r\r\nb", 2, ""},
        {"a\r\r\nb", 3, "b"},
        {"a\rb\rc", 3, "c"},
        {"a\r\n", 1, "a"},
        {"a\r\n", 2, ""},
        {"\r\nb", 1, ""},
        {"a\r\n\nb", 2, "\nb"},  // only one LF belongs to the line end
        {"", 1, ""},
        {"abc", 0, ""},
        {"x\r\ny", 255, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractLine(c.text, c.n), c.line) << c.text << " #" << int(c.n);
}

TEST(ZeroPad, PadsToTheWidthOnly) {
    struct Case {
        std::uint8_t width;
        std::int32_t number;
        std::string text;
    };
    // The width is a minimum: 1234 at width 3 keeps its four digits.
    const Case cases[] = {
        {3, 7, "007"}, {3, 1234, "1234"}, {3, 0, "000"}, {3, 123, "123"},
        {0, 5, "5"},   {1, 0, "0"},       {10, 2147483647, "2147483647"}, {12, 42, "000000000042"},
    };
    // The cast makes the width print as a number; a std::uint8_t would print as a character.
    for (const auto& c : cases) EXPECT_EQ(ZeroPad(c.width, c.number), c.text) << int(c.width) << " " << c.number;
}

TEST(AddBackslash, AppendsOneUnlessThereIsOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:", "C:\\"}, {"", ""}, {"C:\\DATA\\", "C:\\DATA\\"}, {"DATA", "DATA\\"}, {"a/", "a/\\"}, {"\\", "\\"},
    };
    for (const auto& [path, result] : cases) EXPECT_EQ(AddBackslash(path), result) << path;
}

TEST(Items, CountSepCountsItems) {
    // A separator closes an item and opens none by itself: "a;b;" has 2 items, ";;" has 2 empty
    // ones, ";a" has an empty one and a.
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"a", 1}, {"a;b", 2}, {"a;b;", 2}, {";", 1}, {"a;;b", 3}, {";;", 2}, {";a", 2},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(CountSep(text, ';'), count) << text;
}

TEST(Items, GetItemIsUntrimmedAndEmptyBeyondTheLast) {
    struct Case {
        std::string text;
        std::uint8_t n;
        std::string item;
    };
    const Case cases[] = {
        {"a;b;", 1, "a"},   {"a;b;", 2, "b"}, {"a;b;", 3, ""},  {"a;;b", 2, ""},    {"a;;b", 3, "b"},
        {";a", 1, ""},      {";a", 2, "a"},   {"", 1, ""},      {" a ; b ", 2, " b "}, {"abc", 1, "abc"},
        {"abc", 2, ""},     {"a;b", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetItem(c.text, c.n, ';'), c.item) << c.text << " #" << int(c.n);
}

TEST(Items, GetTabItemSplitsAtTabs) {
    const std::string line = "Firma s.r.o.\t01\tC:\\UCTO\\DATA\\\tnavic";
    EXPECT_EQ(GetTabItem(line, 1), "Firma s.r.o.");
    EXPECT_EQ(GetTabItem(line, 3), "C:\\UCTO\\DATA\\");
    EXPECT_EQ(GetTabItem(line, 4), "navic");
    EXPECT_EQ(GetTabItem(line, 5), "");
    // Only the tab separates here; the semicolon stays in the item.
    EXPECT_EQ(GetTabItem("a;b\tc", 1), "a;b");
    EXPECT_EQ(GetTabItem("jen\tdve", 3), "");
}
