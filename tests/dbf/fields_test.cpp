// Field access: names, numbers, types, the stored texts of every setter.
#include <clocale>
#include <cmath>

#include "TableTest.h"
#include "dbf/FieldFill.h"
#include "platform/Clock.h"
#include "tests/common/CzechLocale.h"

using namespace dbftest;

namespace {

// One field for each shape the setters treat differently: character, numeric with and without
// decimals, date, logical in one and three bytes, memo, an unknown type 'X', and UZKA, too narrow
// for most values with its two decimals. The tests use positions as well as names, so the order
// matters: TYPM must stay ninth, NAZEV first, and 13 must stay the first number past the end. A
// new field also needs its entry in expectedTypes.
const std::vector<FieldSpec> kEveryType = {
    {"NAZEV", 'C', 5},       {"CENA", 'N', 10, 2}, {"KUSY", 'N', 10, 0}, {"MALE", 'N', 3},
    {"TEXT", 'N', 6},        {"DATUM", 'D', 8},    {"OK", 'L', 1},       {"PRIZNAK", 'L', 3},
    {"TYPM", 'C', 4},        {"POZN", 'M', 10},    {"JINE", 'X', 4},     {"UZKA", 'N', 4, 2},
};

class FieldsTest : public TableTest {
protected:
    // Listen comes before Init, so boxes shown while binding are collected too. The memo file is
    // written first because a table of type 0x83 without one opens read-only. The table is bound
    // but not opened: the setters and getters tested here work on the record buffer alone.
    void SetUp() override {
        TableTest::SetUp();
        Listen(table);
        WriteBytes(folder.Host("F.DBT"), MemoHeaderBlock(1));
        ASSERT_TRUE(table.Init(MakeTable("F.DBF", 0x83, kEveryType), false));
        table.BlankRecord();
    }
    dbTable table;
};

// Gives the day number that SetFieldDate takes. Its zero is 30 December 1899, as the "date zero"
// case below shows by storing 18991230.
double DateTimeOf(int year, int month, int day, int hour, int minute) {
    platform::DateTimeParts parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    parts.hour = hour;
    parts.minute = minute;
    return platform::EncodeDateTime(parts);
}

// Runs each setter on a blank record and compares the whole field, padding included. Text that
// does not fit is cut in a character field, while a number that does not fit becomes stars, so
// that a wrong but plausible number is never stored.
TEST_F(FieldsTest, SettersStoreTheFieldsText) {
    struct Case {
        const char* what;
        std::function<void(dbTable&)> set;
        const char* field;
        std::string stored;
    };
    // Decimals give way before the number does. "12.3456" has seven characters for the six of TEXT
    // and is rounded to 12.346; 12.125 in UZKA would be 12.13, five characters for four, so it
    // becomes 12.1. Only when the integer part itself is too long, as with 12345 in UZKA, do stars
    // appear. 12.125 is exact in binary, so storing 12.13 in CENA proves the rounding of ties;
    // rounding half to even would give 12.12.
    const std::vector<Case> cases = {
        {"long text cut on the right", [](dbTable& t) { t.SetFieldStr("NAZEV", "ABCDEFG"); }, "NAZEV", "ABCDE"},
        {"trailing blanks padded", [](dbTable& t) { t.SetFieldStr("NAZEV", "AB  "); }, "NAZEV", "AB   "},
        {"number text right-aligned", [](dbTable& t) { t.SetFieldStr("TEXT", "12.5"); }, "TEXT", "  12.5"},
        {"number text too long", [](dbTable& t) { t.SetFieldStr("TEXT", "1234567"); }, "TEXT", "******"},
        {"number text loses decimals", [](dbTable& t) { t.SetFieldStr("TEXT", "12.3456"); }, "TEXT", "12.346"},
        {"negative integer", [](dbTable& t) { t.SetFieldInt("MALE", -7); }, "MALE", " -7"},
        {"integer too large: stars, not 456", [](dbTable& t) { t.SetFieldInt("MALE", 123456); }, "MALE", "***"},
        {"float to 2 decimals", [](dbTable& t) { t.SetFieldFloat("CENA", 1234.567L); }, "CENA", "   1234.57"},
        {"float to 0 decimals", [](dbTable& t) { t.SetFieldFloat("KUSY", 1234.567L); }, "KUSY", "      1235"},
        {"float tie away from zero", [](dbTable& t) { t.SetFieldFloat("CENA", 12.125L); }, "CENA", "     12.13"},
        {"float padded decimals", [](dbTable& t) { t.SetFieldFloat("CENA", 12.5L); }, "CENA", "     12.50"},
        {"float negative", [](dbTable& t) { t.SetFieldFloat("KUSY", -3.0L); }, "KUSY", "        -3"},
        {"float keeps fewer decimals", [](dbTable& t) { t.SetFieldFloat("UZKA", 12.125L); }, "UZKA", "12.1"},
        {"float integer part too long", [](dbTable& t) { t.SetFieldFloat("UZKA", 12345.0L); }, "UZKA", "****"},
        {"float into a character field", [](dbTable& t) { t.SetFieldFloat("NAZEV", 1234.567L); }, "NAZEV", "1235 "},
        {"date", [](dbTable& t) { t.SetFieldDate("DATUM", DateTimeOf(2024, 3, 5, 14, 30)); }, "DATUM", "20240305"},
        {"date zero", [](dbTable& t) { t.SetFieldDate("DATUM", 0.0); }, "DATUM", "18991230"},
        {"date out of range", [](dbTable& t) { t.SetFieldDate("DATUM", 1e9); }, "DATUM", "        "},
        {"date not a number", [](dbTable& t) { t.SetFieldDate("DATUM", std::nan("")); }, "DATUM", "        "},
        {"true", [](dbTable& t) { t.SetFieldBool("OK", true); }, "OK", "Y"},
        {"false", [](dbTable& t) { t.SetFieldBool("OK", false); }, "OK", "N"},
        {"true in a longer field", [](dbTable& t) { t.SetFieldBool("PRIZNAK", true); }, "PRIZNAK", "Y  "},
        {"other type left-aligned", [](dbTable& t) { t.SetFieldStr("JINE", "ab"); }, "JINE", "ab  "},
        {"empty text blanks the field", [](dbTable& t) { t.SetFieldStr("TEXT", ""); }, "TEXT", "      "},
        {"name in small letters", [](dbTable& t) { t.SetFieldStr("typm", "x"); }, "TYPM", "x   "},
    };
    for (const auto& c : cases) {
        // Without blanking, a setter that did nothing could pass on the text left by the case
        // before, as the same fields come up repeatedly.
        table.BlankRecord();
        c.set(table);
        // GetFieldRaw keeps the trailing blanks that GetFieldStr drops, so the alignment and
        // padding are compared too.
        EXPECT_EQ(table.GetFieldRaw(table.FieldNo(c.field)), c.stored) << c.what;
    }
    // Values that do not fit and dates out of range are stored as stars or blanks without a
    // message box.
    EXPECT_TRUE(messages.empty());
}

TEST_F(FieldsTest, SetterTouchesOnlyItsField) {
    table.SetFieldStr("NAZEV", "ABCDEFG");
    // Byte 0 is the deletion mark, so NAZEV takes bytes 1 to 5 and CENA starts at byte 6. The
    // cut-off "FG" would land there if the setter wrote past its field.
    std::string expected(static_cast<std::size_t>(RecordLength(kEveryType)), ' ');
    expected.replace(1, 5, "ABCDE");
    EXPECT_EQ(std::string(table.RecordBuffer().data(), expected.size()), expected);
}

// FieldNo gives the field's number from 1, or 0 when no field has the name. Blanks around the name
// are not trimmed, so " TYPM" and "TYPM " are both unknown.
TEST_F(FieldsTest, FieldNoComparesCapitalsOfAToZOnly) {
    struct Case {
        std::string name;
        int expected;
    } cases[] = {{"typM", 9}, {"TYPM", 9}, {" TYPM", 0}, {"TYPM ", 0}, {"", 0}, {"nazev", 1}, {"NIC", 0}};
    for (const auto& c : cases) EXPECT_EQ(table.FieldNo(c.name), c.expected) << c.name;

    // An accented small letter does not match its capital.
    WriteBytes(folder.Host("C.DBF"), TableImage(0x03, {{Cp("ČÍS"), 'C', 3}}));
    // Needs a table of its own, since the shared one has no field with an accented name.
    dbTable czech;
    ASSERT_TRUE(czech.Init(folder.Win("C.DBF"), false));
    EXPECT_EQ(czech.FieldNo(Cp("ČÍS")), 1);
    EXPECT_EQ(czech.FieldNo(Cp("čís")), 0);
}

TEST_F(FieldsTest, NamesAndTypes) {
    // Indexed with i - 1 in step with kEveryType, so both lists must keep the same length and
    // order. The type letter 'X' has no type of its own and is reported as ftOther.
    const int expectedTypes[] = {ftCharacter, ftNumeric, ftNumeric, ftNumeric, ftNumeric, ftDate,
                                 ftLogical,   ftLogical, ftCharacter, ftMemo,  ftOther,   ftNumeric};
    for (int i = 1; i <= table.FieldCount(); ++i) {
        EXPECT_EQ(table.FieldType(i), expectedTypes[i - 1]) << i;
        EXPECT_EQ(table.FieldName(i), kEveryType[static_cast<std::size_t>(i - 1)].name);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(FieldsTest, FieldNumberOutOfRangeShowsOneBoxPerCall) {
    const std::string unknown = Cp("Neplatný název datového pole! (??? on F.DBF)");
    struct Case {
        const char* what;
        std::function<void(dbTable&)> call;
    };
    const std::vector<Case> cases = {
        {"FieldName", [](dbTable& t) { EXPECT_EQ(t.FieldName(0), ""); }},
        {"FieldType", [](dbTable& t) { EXPECT_EQ(t.FieldType(13), ftOther); }},
        {"GetFieldRaw", [](dbTable& t) { EXPECT_EQ(t.GetFieldRaw(-1), ""); }},
        {"GetFieldStr", [](dbTable& t) { EXPECT_EQ(t.GetFieldStr(99), ""); }},
        {"PutFieldText", [](dbTable& t) { t.PutFieldText(0, "x"); }},
        {"SetFieldStrNo", [](dbTable& t) { t.SetFieldStrNo(13, "x"); }},
        {"SetFieldFloat with a missing name", [](dbTable& t) { t.SetFieldFloat("CHYBI", 1.5L); }},
    };
    const std::string before(table.RecordBuffer().data(), table.RecordBuffer().size());
    for (const auto& c : cases) {
        // Cleared for each case, so that comparing with a list of one proves a single box per
        // call.
        messages.clear();
        c.call(table);
        EXPECT_EQ(messages, std::vector<std::string>{unknown}) << c.what;
    }
    messages.clear();
    table.SetFieldStr("Chybi", "x");
    table.SetFieldInt("Chybi", 1);
    // These two setters show the name in the spelling the caller passed, not in capitals.
    EXPECT_EQ(messages, std::vector<std::string>(2, Cp("Neplatný název datového pole! (Chybi on F.DBF)")));
    EXPECT_EQ(std::string(table.RecordBuffer().data(), table.RecordBuffer().size()), before);
}

TEST_F(FieldsTest, UnboundTableDoesNothingAndShowsNothing) {
    dbTable invalid;
    EXPECT_FALSE(invalid.Init(folder.Win("CHYBI.DBF"), false));
    // The buffer can be read even after a failed Init. This copy shows afterwards that none of the
    // setters wrote to it.
    const std::string before(invalid.RecordBuffer().data(), invalid.RecordBuffer().size());
    invalid.SetFieldStr("NAZEV", "x");
    invalid.SetFieldInt("NAZEV", 1);
    invalid.SetFieldFloat("NAZEV", 1.0L);
    invalid.SetFieldDate("NAZEV", 0.0);
    invalid.SetFieldBool("NAZEV", true);
    invalid.SetFieldStrNo(1, "x");
    invalid.SetDeleted(true);
    EXPECT_EQ(invalid.GetFieldStr(1), "");
    EXPECT_EQ(invalid.GetFieldRaw(1), "");
    // SetDeleted(true) above had no effect, so the record does not count as deleted.
    EXPECT_FALSE(invalid.IsDeleted());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(std::string(invalid.RecordBuffer().data(), invalid.RecordBuffer().size()), before);
}

// Leading blanks belong to the value: CENA keeps the three that right-align it, and the blank
// typed before AB survives. Only the two blanks that pad " AB" to five characters go.
TEST_F(FieldsTest, GetFieldStrDropsTrailingBlanksOnly) {
    table.SetFieldFloat("CENA", 1234.567L);
    table.SetFieldStr("NAZEV", " AB");
    EXPECT_EQ(table.GetFieldStr(table.FieldNo("CENA")), "   1234.57");
    EXPECT_EQ(table.GetFieldStr(table.FieldNo("NAZEV")), " AB");
}

// A memo text is kept beside the record buffer until the record is posted, so setting it changes
// no byte of the buffer, though GetFieldStr already returns it. BlankRecord must discard the
// waiting text as well, or it would turn up in the next record.
TEST_F(FieldsTest, MemoTextWaitsOutsideTheRecord) {
    const int poznNo = table.FieldNo("POZN");
    const std::string before(table.RecordBuffer().data(), table.RecordBuffer().size());
    table.SetFieldStr("POZN", "dlouhy text");
    EXPECT_EQ(std::string(table.RecordBuffer().data(), table.RecordBuffer().size()), before);
    EXPECT_EQ(table.GetFieldStr(poznNo), "dlouhy text");
    table.BlankRecord();
    EXPECT_EQ(table.GetFieldStr(poznNo), "");
}

TEST_F(FieldsTest, SetFieldFloatLeavesTheLocaleAlone) {
    // Under a locale with a decimal comma, C library formatting would write "1234,57". The field
    // must hold a point whatever the locale.
    const testutil::ScopedCLocale czech(testutil::kCzechCLocale);
    // Copied into a string, because a later setlocale call may overwrite the text its result
    // points to.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    table.SetFieldFloat("CENA", 1234.567L);
    EXPECT_EQ(table.GetFieldRaw(table.FieldNo("CENA")), "   1234.57");
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), numeric);
    // The locale may not be installed on the machine; then only the checks above count.
    if (czech.Active()) {
        EXPECT_EQ(std::localeconv()->decimal_point, std::string(","));
    }
}

// Each byte is raised by the key character at index position modulo key length, positions counting
// from 1. With the key AB, 0x01 + 'B' (0x42) gives 0x43, 0x02 + 'A' (0x41) gives 0x43, and 0x03 +
// 'B' gives 0x45.
TEST(Scramble, KeyCharacterFollowsThePosition) {
    // Position 1 pairs with the key's second character, position L with its first.
    EXPECT_EQ(EncodeText(std::string("\x01\x02\x03", 3), "AB"), std::string("\x43\x43\x45", 3));
    EXPECT_EQ(EncodeText(std::string("\x01\x02", 2), "K"), std::string("\x4C\x4D", 2));
    // 0xFF + 0x42 is 0x141, of which the low byte 0x41 is kept.
    EXPECT_EQ(EncodeText("\xFF", "AB"), std::string("\x41", 1));  // modulo 256
    // An empty key leaves the text as it is; there is no length to take the position modulo.
    EXPECT_EQ(EncodeText("abc", ""), "abc");

    // Holds all byte values, zero included, so decoding is checked across every wrap past 255. The
    // last key is longer than the text and therefore never starts over.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (const std::string& key : std::vector<std::string>{"K", "AB", "kl\x01\xFE", std::string(300, '\x9A')})
        EXPECT_EQ(DecodeText(EncodeText(all, key), key), all) << key.size();
}

// Field fills of every length up to a long text field: exactly the field's bytes,
// never a byte before or after it.
TEST(FieldFill, FillsExactlyTheFieldWhateverItsLength) {
    for (std::size_t n = 0; n <= 70; ++n) {
        // Eight guard bytes on either side of the field reveal a write outside it. At n = 0 the
        // two guards touch and nothing may change.
        std::string bytes(n + 16, '#');
        dbf::FillField(bytes.data() + 8, n, ' ');
        EXPECT_EQ(bytes, std::string(8, '#') + std::string(n, ' ') + std::string(8, '#')) << n;
    }
}

}  // namespace
