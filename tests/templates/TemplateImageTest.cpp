/*
 * Checks the byte images of empty template tables and memo files at fixed offsets, with no file
 * written. TwoFields builds a small table whose second field varies, and DataFileImage turns it
 * into bytes together with a date passed in, so the results do not depend on the day of the run.
 */
#include "templates/TemplateImage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/ByteOrder.h"

using templates::Date;
using templates::TableDef;

namespace {

TableDef TwoFields(std::uint8_t version, char secondType, int secondLength) {
    TableDef t;
    t.name = "T";
    t.version = version;
    // Two decimals go to a numeric second field, 0 to other types, so the decimals byte can be
    // checked both ways.
    t.fields = {{"ABCDEFGHIJ", 'C', 15, 0, 2}, {"CENA", secondType, secondLength, secondType == 'N' ? 2 : 0, 3}};
    return t;
}

} // namespace

TEST(DataFileImage, HeaderDescriptorsAndTerminator) {
    const auto bytes = templates::DataFileImage(TwoFields(0x83, 'M', 10), Date{2024, 3, 9});
    ASSERT_EQ(bytes.size(), 32u + 2 * 32 + 1);

    EXPECT_EQ(bytes[0], 0x83);
    EXPECT_EQ(bytes[1], 24);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 9);
    EXPECT_EQ(byteorder::GetI32(&bytes[4]), 0);
    // The header length covers the terminator too: 32 + 2 * 32 + 1 = 97.
    EXPECT_EQ(byteorder::GetU16(&bytes[8]), 97);
    // A record is one leading byte for the deletion mark plus the field widths, here 26.
    EXPECT_EQ(byteorder::GetU16(&bytes[10]), 1 + 15 + 10);
    // Only the language driver mark (Windows-1250) among the reserved bytes.
    for (int i = 12; i < 32; ++i) EXPECT_EQ(bytes[i], i == 29 ? 0xC8 : 0) << "header byte " << i;

    // A name of the full 10 characters still ends with its 0 byte.
    const unsigned char* first = &bytes[32];
    EXPECT_EQ(std::memcmp(first, "ABCDEFGHIJ\0", 11), 0);
    EXPECT_EQ(first[11], 'C');
    EXPECT_EQ(first[16], 15);
    EXPECT_EQ(first[17], 0);

    const unsigned char* second = &bytes[64];
    EXPECT_EQ(std::memcmp(second, "CENA\0\0\0\0\0\0\0", 11), 0);
    EXPECT_EQ(second[11], 'M');
    EXPECT_EQ(second[16], 10);
    for (int i : {12, 13, 14, 15, 18, 31}) EXPECT_EQ(second[i], 0) << "descriptor byte " << i;

    EXPECT_EQ(bytes.back(), 0x0D);
}

TEST(DataFileImage, YearByteAndNumericDecimals) {
    struct Case {
        int year;
        int yearByte;
    };
    // The year byte is the year within its century, except that a century year gives 100 instead
    // of 0: 2001 gives 1, while 2000 and 2100 both give 100.
    for (const auto& c : {Case{1999, 99}, Case{2000, 100}, Case{2001, 1}, Case{2100, 100}}) {
        const auto bytes = templates::DataFileImage(TwoFields(0x03, 'N', 12), Date{c.year, 12, 31});
        EXPECT_EQ(bytes[0], 0x03);
        EXPECT_EQ(bytes[1], c.yearByte) << c.year;
        EXPECT_EQ(bytes[64 + 17], 2) << "decimals of the numeric field";
    }
}

TEST(MemoFileImage, OneHeaderBlockPointingAtBlockOne) {
    const auto block = templates::MemoFileImage();
    ASSERT_EQ(block.size(), 512u);
    EXPECT_EQ(byteorder::GetI32(block.data()), 1);
    for (std::size_t i = 4; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
}
