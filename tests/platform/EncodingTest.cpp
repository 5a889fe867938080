#include <gtest/gtest.h>

#include "platform/Encoding.h"

using namespace platform;

TEST(Encoding, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string utf8 = Utf8FromCp1250(all);
    EXPECT_EQ(Cp1250FromUtf8(utf8), all);
    // No byte may collapse into the replacement character.
    for (int b = 0; b < 256; ++b) {
        if (b == '?') continue;
        EXPECT_NE(Utf8FromCp1250(std::string(1, static_cast<char>(b))), "?") << b;
    }
}

TEST(Encoding, WindowsCodePagePositions) {
    struct Case {
        unsigned byte;
        const char* utf8;
    };
    const Case cases[] = {
        {0x41, "A"},      {0x80, "€"},      {0x8A, "Š"},      {0x8D, "Ť"},      {0x8E, "Ž"},
        {0x9A, "š"},      {0x9D, "ť"},      {0x9E, "ž"},      {0xA0, "\u00A0"}, {0xC8, "Č"},
        {0xCC, "Ě"},      {0xD8, "Ř"},      {0xD9, "Ů"},      {0xE1, "á"},      {0xE8, "č"},
        {0xEC, "ě"},      {0xED, "í"},      {0xF8, "ř"},      {0xF9, "ů"},      {0xFD, "ý"},
        // Undefined in Windows-1250: the C1 control of the same number, as Windows maps it.
        {0x81, "\u0081"}, {0x83, "\u0083"}, {0x88, "\u0088"}, {0x90, "\u0090"}, {0x98, "\u0098"},
    };
    for (const auto& c : cases) {
        std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Utf8FromCp1250(byte), c.utf8) << std::hex << c.byte;
        EXPECT_EQ(Cp1250FromUtf8(c.utf8), byte) << std::hex << c.byte;
    }
    EXPECT_EQ(Utf8FromCp1250(Cp1250FromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy")),
              "Příliš žluťoučký kůň úpěl ďábelské ódy");
}

TEST(Encoding, WhatTheCodePageCannotHoldBecomesQuestionMark) {
    EXPECT_EQ(Cp1250FromUtf8("a日b"), "a?b");
    EXPECT_EQ(Cp1250FromUtf8("😀"), "?");
    EXPECT_EQ(Cp1250FromUtf8("ñ"), "?");  // Spanish, not in the Central European page
    // Malformed UTF-8: a lone continuation byte, a cut sequence, an overlong form.
    EXPECT_EQ(Cp1250FromUtf8(std::string("a") + char(0x80) + "b"), "a?b");
    EXPECT_EQ(Cp1250FromUtf8(std::string("a") + char(0xC5)), "a?");
    EXPECT_EQ(Cp1250FromUtf8(std::string{char(0xC0), char(0xAF)}), "??");
    EXPECT_EQ(Cp1250FromUtf8(""), "");
}

TEST(Encoding, WhetherAHostTextComesThroughWhole) {
    const struct {
        std::string utf8;
        std::wstring wide;
        bool held;
    } cases[] = {
        {"Z:\\srv\\účto\\Žďár", L"Z:\\srv\\účto\\Žďár", true},
        {"a?b", L"a?b", true},  // a question mark of its own
        {"\u0081\u0098", L"\u0081\u0098", true},  // the C1 controls of the undefined bytes
        {"", L"", true},
        {"/srv/日本", L"/srv/日本", false},
        {"ñ", L"ñ", false},
        {"😀", std::wstring{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1250Holds(std::string_view(c.utf8)), c.held) << c.utf8;
        EXPECT_EQ(Cp1250Holds(std::wstring_view(c.wide)), c.held) << c.utf8;
    }
    EXPECT_FALSE(Cp1250Holds(std::string_view(std::string("a") + char(0x80))));  // malformed
}

TEST(Encoding, UpperCaseByCodePageLetters) {
    const std::pair<const char*, const char*> cases[] = {
        {"příliš žluťoučký kůň", "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ"},
        {"ďábelské ódy ěň", "ĎÁBELSKÉ ÓDY ĚŇ"},
        {"łąśźżľŕăĺćęńőűţş", "ŁĄŚŹŻĽŔĂĹĆĘŃŐŰŢŞ"},
        {"ß÷˙×1a-Z", "ß÷˙×1A-Z"},  // no capitals: unchanged
    };
    for (const auto& [lower, upper] : cases)
        EXPECT_EQ(Utf8FromCp1250(UpperCp1250(Cp1250FromUtf8(lower))), upper) << lower;
}

TEST(Encoding, UpperAsciiTouchesOnlyAToZ) {
    EXPECT_EQ(Utf8FromCp1250(UpperAscii(Cp1250FromUtf8("typM banka_č"))), "TYPM BANKA_č");
    EXPECT_TRUE(EqualUpperAscii("typM", "TYPM"));
    EXPECT_FALSE(EqualUpperAscii(" TYPM", "TYPM"));
    EXPECT_FALSE(EqualUpperAscii(Cp1250FromUtf8("č"), Cp1250FromUtf8("Č")));
}

TEST(Encoding, WideFormAgreesWithTheScreenForm) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::wstring wide = WideFromCp1250(all);
    ASSERT_EQ(wide.size(), all.size());  // one unit per byte, even on a 16-bit wchar_t
    EXPECT_EQ(Cp1250FromWide(wide), all);
    // Each byte's wide character is the code point of its UTF-8 form.
    EXPECT_EQ(wide[0x8A], L'\u0160');  // Š
    EXPECT_EQ(wide[0xF8], L'\u0159');  // ř
    EXPECT_EQ(wide[0x81], L'\u0081');  // undefined: the C1 control of the same number

    const std::pair<std::wstring, const char*> cases[] = {
        {L"a\u65E5b", "a?b"},
        {std::wstring{L'x', static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00), L'y'}, "x?y"},  // one pair, one '?'
        {std::wstring{static_cast<wchar_t>(0xDC00)}, "?"},  // a lone surrogate
        {L"", ""},
    };
    for (const auto& [text, cp1250] : cases) EXPECT_EQ(Cp1250FromWide(text), cp1250);
}
