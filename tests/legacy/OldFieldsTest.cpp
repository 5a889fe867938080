/*
 * Checks the legacy readers and writers of single fields inside a raw record: length-prefixed
 * texts, 6-byte reals, little-endian integers, date-times stored as doubles, and one-byte values.
 * The functions take the record's start and a byte offset, so several tests put foreign bytes
 * around the field to catch an access in the wrong place. Hand-made byte patterns fix the formats,
 * mostly in both directions. For the reals, two pseudo-random sweeps then cover the exponent
 * range, one from bytes to value and back, the other from value to bytes.
 */
#include "legacy/OldFields.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Real6 = std::array<std::uint8_t, 6>;

// Changes only the exponent, so the expected values built from it carry no rounding of their own.
long double Pow2(int exponent) { return std::ldexp(1.0L, exponent); }

// Two digits a byte, high half first, with single spaces between: {1, 0x9A} gives "01 9A".
// Comparing these strings makes a failed test show the bytes.
std::string Hex(const std::uint8_t* bytes, std::size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}
std::string Hex(const Real6& r) { return Hex(r.data(), r.size()); }

// ---- fixed-capacity texts

struct TextCase {
    const char* what;
    std::vector<std::uint8_t> slot;  // length byte and capacity bytes
    std::string expected;
};

// The result has the smaller of the length byte and the capacity: 9 on a slot of 5 gives five
// characters.
TEST(OldText, ReadTakesTheLengthByteButNeverLeavesTheSlot) {
    const std::vector<TextCase> cases = {
        {"text shorter than the slot", {3, 'a', 'b', 'c', 'X', 'Y'}, "abc"},
        {"length 0 whatever the filler", {0, 'X', 'Y', 'Z', 'W', 'V'}, ""},
        {"full capacity", {5, 'h', 'e', 'l', 'l', 'o'}, "hello"},
        {"Windows-1250 bytes unchanged", {3, 0x9A, 0xE8, 0xF8, 0, 0}, std::string{char(0x9A), char(0xE8), char(0xF8)}},
        {"damaged length byte: only the slot", {9, 'a', 'b', 'c', 'd', 'e'}, "abcde"},
        {"length 255 on a small slot", {255, '1', '2', '3', '4', '5'}, "12345"},
    };
    for (const TextCase& c : cases) {
        // A guard byte after the slot must never show up in the text.
        std::vector<std::uint8_t> record = {0xEE};
        // The slot starts at offset 1, after a byte that would be a wrong length if the offset
        // were ignored.
        record.insert(record.end(), c.slot.begin(), c.slot.end());
        record.push_back('!');
        EXPECT_EQ(legacy::ReadText(record.data(), 1, 5), c.expected) << c.what;
    }
}

TEST(OldText, WriteCutsToCapacityAndLeavesFillerAndNeighbours) {
    struct Case {
        std::string text;
        std::vector<std::uint8_t> expected;  // guard, slot of capacity 4, guard
    };
    const std::vector<Case> cases = {
        {"", {0xEE, 0, '.', '.', '.', '.', 0xEE}},
        {"ab", {0xEE, 2, 'a', 'b', '.', '.', 0xEE}},
        {"abcd", {0xEE, 4, 'a', 'b', 'c', 'd', 0xEE}},
        {"abcdefgh", {0xEE, 4, 'a', 'b', 'c', 'd', 0xEE}},
    };
    for (const Case& c : cases) {
        // The old length 9 must be replaced even by an empty text. The dots show which capacity
        // bytes were left alone, and comparing the whole record covers both guards.
        std::vector<std::uint8_t> record = {0xEE, 9, '.', '.', '.', '.', 0xEE};
        legacy::WriteText(record.data(), 1, 4, c.text);
        EXPECT_EQ(record, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(legacy::ReadText(record.data(), 1, 4), c.text.substr(0, 4));
    }
}

// ---- 6-byte reals

struct RealBytes {
    // Byte 0 is the exponent plus 129. The top bit of byte 5 is the sign, and its other seven bits
    // lead the fraction, which runs down to byte 1 as the lowest; the leading 1 is not stored. So
    // 84 .. 48 is 2^(132-129) * (1 + 72/128) = 8 * 1.5625 = 12.5.
    Real6 bytes;
    long double value;
};

// Examples of the format, both directions.
const std::vector<RealBytes> kExactReals = {
    {{0x81, 0, 0, 0, 0, 0x00}, 1.0L},
    {{0x80, 0, 0, 0, 0, 0x00}, 0.5L},
    {{0x81, 0, 0, 0, 0, 0x80}, -1.0L},
    {{0x84, 0, 0, 0, 0, 0x20}, 10.0L},
    {{0x84, 0, 0, 0, 0, 0x48}, 12.5L},
    {{0x00, 0, 0, 0, 0, 0x00}, 0.0L},
    {{0x01, 0, 0, 0, 0, 0x00}, Pow2(-128)},                            // smallest
    {{0x01, 0, 0, 0, 0, 0x80}, -Pow2(-128)},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, (2.0L - Pow2(-39)) * Pow2(126)},  // largest
    {{0x81, 0x01, 0, 0, 0, 0x00}, 1.0L + Pow2(-39)},                    // last bit of the fraction
    {{0x8E, 0, 0, 0, 0x41, 0x1C}, 10000.25L},
};

// Compared without a tolerance: 40 significant bits fit a long double exactly.
TEST(Real48, DecodesExactly) {
    for (const RealBytes& c : kExactReals) EXPECT_EQ(legacy::ReadReal48(c.bytes.data(), 0), c.value) << Hex(c.bytes);
}

TEST(Real48, ExponentZeroIsZeroWhateverTheOtherBytes) {
    // The last byte has the sign bit set, which must not turn the result into a negative number.
    const Real6 junk = {0x00, 0x12, 0x34, 0x56, 0x78, 0xFF};
    EXPECT_EQ(legacy::ReadReal48(junk.data(), 0), 0.0L);
}

TEST(Real48, ReadsAtTheFieldOffset) {
    const std::uint8_t record[] = {0xAA, 0xBB, 0x84, 0, 0, 0, 0, 0x48, 0xCC};
    EXPECT_EQ(legacy::ReadReal48(record, 2), 12.5L);
}

TEST(Real48, EncodesExactValues) {
    for (const RealBytes& c : kExactReals) {
        Real6 out{};
        // Most expected bytes are 0, so a zeroed buffer would hide a byte the writer forgot to
        // set.
        out.fill(0xA5);
        ASSERT_TRUE(legacy::WriteReal48(out.data(), 0, c.value)) << Hex(c.bytes);
        EXPECT_EQ(Hex(out), Hex(c.bytes)) << static_cast<double>(c.value);
    }
}

TEST(Real48, RoundsToTheNearestWithHalvesAwayFromZero) {
    struct Case {
        const char* what;
        long double value;
        long double expected;
    };
    // Between 1 and 2 the stored values are 2^-39 apart. 1 + 5 * 2^-40 lies 2.5 steps above 1 and
    // goes to 3, where ties to even would give 2. 2 - 2^-41 is a quarter step below 2, so the
    // fraction overflows and the exponent byte goes from 81 to 82. The cases with 2^-60 need a
    // long double with more bits than a double.
    const std::vector<Case> cases = {
        // The last kept bit is 2^-39 at 1; ties to even would go the other way.
        {"tie above 1", 1.0L + Pow2(-40), 1.0L + Pow2(-39)},
        {"tie below -1", -(1.0L + Pow2(-40)), -(1.0L + Pow2(-39))},
        {"tie over an even fraction", 1.0L + 5 * Pow2(-40), 1.0L + 3 * Pow2(-39)},
        {"just under a tie", 1.0L + Pow2(-40) - Pow2(-60), 1.0L},
        {"just over a tie", 1.0L + Pow2(-40) + Pow2(-60), 1.0L + Pow2(-39)},
        {"carry into the exponent", 2.0L - Pow2(-41), 2.0L},
        {"negative zero", -0.0L, 0.0L},
        {"below the smallest", Pow2(-129), 0.0L},
        {"far below the smallest", std::numeric_limits<long double>::denorm_min(), 0.0L},
        {"rounds up to the smallest", Pow2(-128) * (1.0L - Pow2(-42)), Pow2(-128)},
        {"largest", (2.0L - Pow2(-39)) * Pow2(126), (2.0L - Pow2(-39)) * Pow2(126)},
    };
    for (const Case& c : cases) {
        Real6 out{};
        // A value too small for the format is not refused: it is stored as zero and the call
        // returns true.
        ASSERT_TRUE(legacy::WriteReal48(out.data(), 0, c.value)) << c.what;
        EXPECT_EQ(legacy::ReadReal48(out.data(), 0), c.expected) << c.what << ": " << Hex(out);
        // Reading cannot tell these apart, since exponent 0 reads as zero whatever follows and
        // -0.0 equals 0.0. Only the bytes show that zero is written in one form, without a sign.
        if (c.expected == 0.0L) {
            EXPECT_EQ(Hex(out), "00 00 00 00 00 00") << c.what;
        }
    }
}

TEST(Real48, RefusesWhatItCannotHoldAndLeavesTheBytes) {
    // 2^127 would need the exponent byte 256. The third value is still below that limit and passes
    // it only by rounding, so the range has to be judged after rounding.
    const std::vector<long double> cases = {
        Pow2(127),
        -Pow2(127),
        (2.0L - Pow2(-41)) * Pow2(126),  // rounds up to 2^127
        1e300L,
        std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN(),
    };
    for (long double value : cases) {
        // Distinct nonzero bytes, so that even a partial write before the refusal would show.
        Real6 out = {1, 2, 3, 4, 5, 6};
        EXPECT_FALSE(legacy::WriteReal48(out.data(), 0, value)) << static_cast<double>(value);
        EXPECT_EQ(Hex(out), "01 02 03 04 05 06");
    }
}

// Simple deterministic generator: the same patterns on every run.
std::uint64_t Next(std::uint64_t& state) {
    // The product wraps modulo 2^64, as unsigned arithmetic does. The low 16 bits, which repeat
    // after short periods in such a generator, are dropped, so callers get 48 bits.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 16;
}

TEST(Real48, EveryStoredValueRoundTripsToTheSameBytes) {
    std::uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        Real6 in{};
        const std::uint64_t bits = Next(state);
        // Runs through 1 to 255. Exponent 0 is left out because all its patterns read as zero and
        // would come back as six zero bytes.
        in[0] = static_cast<std::uint8_t>(1 + i % 255);  // every exponent
        // Takes bits 8 to 47, all inside the 48 that Next gives; the highest becomes the sign.
        for (int b = 1; b < 6; ++b) in[b] = static_cast<std::uint8_t>(bits >> (8 * b));
        Real6 out{};
        ASSERT_TRUE(legacy::WriteReal48(out.data(), 0, legacy::ReadReal48(in.data(), 0))) << Hex(in);
        ASSERT_EQ(Hex(out), Hex(in));
    }
}

TEST(Real48, EncodedValueIsWithinHalfAUnitOfTheLastPlace) {
    std::uint64_t state = 987;
    for (int i = 0; i < 20000; ++i) {
        // Values with more bits than the format keeps, over the whole range.
        const long double mantissa = 1.0L + static_cast<long double>(Next(state)) * Pow2(-48);
        // From -125 to 124. With a mantissa from 1 to just under 2, no value can fall to zero or
        // be refused, even after rounding up.
        const int exponent = static_cast<int>(Next(state) % 250) - 125;
        const long double value = ((i & 1) ? -mantissa : mantissa) * Pow2(exponent);
        Real6 out{};
        ASSERT_TRUE(legacy::WriteReal48(out.data(), 0, value));
        const long double stored = legacy::ReadReal48(out.data(), 0);
        int e = 0;
        std::frexp(stored, &e);
        // frexp puts the stored value between 2^(e-1) and 2^e, so its last bit is worth 2^(e-40).
        // For 1.0, e is 1 and half a unit is 2^-40.
        const long double halfUnit = Pow2(e - 41);  // the stored value has 40 significant bits
        ASSERT_LE(std::fabs(value - stored), halfUnit) << static_cast<double>(value);
    }
}

// ---- the other encodings

TEST(OldNumbers, LittleEndianIntegersAndDateTimes) {
    struct IntCase {
        std::array<std::uint8_t, 4> bytes;
        std::int32_t value;
    };
    // The lowest byte comes first. The last two cases differ only in their bytes, not in width,
    // and check that the top bit of the fourth byte is the sign.
    const std::vector<IntCase> ints = {
        {{0x78, 0x56, 0x34, 0x12}, 0x12345678},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{0x00, 0x00, 0x00, 0x80}, std::numeric_limits<std::int32_t>::min()},
        {{0xFF, 0xFF, 0xFF, 0x7F}, std::numeric_limits<std::int32_t>::max()},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(legacy::ReadInt32(c.bytes.data(), 0), c.value);
        std::array<std::uint8_t, 4> out{};
        legacy::WriteInt32(out.data(), 0, c.value);
        EXPECT_EQ(out, c.bytes);
    }

    struct DateCase {
        std::array<std::uint8_t, 8> bytes;
        double value;
    };
    // Eight bytes of a double, lowest first: whole days from 30 December 1899 and the time as a
    // fraction. The values are exact in binary, so both directions can be compared for equality.
    const std::vector<DateCase> dates = {
        {{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 1.0},                   // 31 December 1899
        {{0, 0, 0, 0, 0xD0, 0xD5, 0xE1, 0x40}, 36526.5},         // noon, 1 January 2000
        {{0, 0, 0, 0, 0, 0, 0xF8, 0xBF}, -1.5},                  // before the epoch
    };
    for (const DateCase& c : dates) {
        EXPECT_EQ(legacy::ReadDateTime(c.bytes.data(), 0), c.value);
        std::array<std::uint8_t, 8> out{};
        legacy::WriteDateTime(out.data(), 0, c.value);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(OldNumbers, CharactersBytesAndTruthValues) {
    const std::uint8_t record[] = {0x00, 'A', 0x9A, 0xFF, 0x07, 0x01};
    struct Case {
        std::size_t offset;
        std::string character;
        std::uint8_t byte;
        bool truth;
    };
    // One byte is read in three ways. Values from 0x80 up must stay positive as bytes, 0xFF being
    // 255 and not -1, and every nonzero byte counts as true, not only 1.
    const std::vector<Case> cases = {
        {0, std::string(1, '\0'), 0, false},  // byte 0 is still a one-character text
        {1, "A", 'A', true},
        {2, std::string(1, char(0x9A)), 0x9A, true},
        {3, std::string(1, char(0xFF)), 255, true},
        {4, std::string(1, char(0x07)), 7, true},
        {5, std::string(1, char(0x01)), 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(legacy::ReadChar(record, c.offset), c.character) << c.offset;
        EXPECT_EQ(legacy::ReadByte(record, c.offset), c.byte) << c.offset;
        EXPECT_EQ(legacy::ReadBool(record, c.offset), c.truth) << c.offset;
    }
}

}  // namespace
