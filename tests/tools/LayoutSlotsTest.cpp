// The slot vocabulary of the old layouts: what Put stores, Get gives back, in the
// slot's own bytes only, and the layout check that guards every layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "legacy/layouts/Slots.h"

namespace {

using namespace legacy::layouts;

constexpr std::uint8_t Guard = 0xA5;

// A record of guard bytes: after a Put, every byte outside the slot must still be one.
struct Record {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(40, Guard);
    std::uint8_t* data() { return bytes.data(); }
    void ExpectUntouchedOutside(Extent e) const {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (i < e.offset || i >= e.offset + e.size) {
                EXPECT_EQ(bytes[i], Guard) << "byte " << i;
            }
    }
};

TEST(LayoutSlots, TextsKeepTheirLengthAndAreCutAtTheCapacity) {
    const TextSlot slot{3, 5};
    struct Case {
        std::string stored;
        std::string read;
    } cases[] = {
        {"", ""},
        {"ab", "ab"},
        {"\x8A" "koda", "\x8A" "koda"},  // Windows-1250 byte passed as it is
        {"123456789", "12345"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        Record r;
        Put(r.data(), slot, c.stored);
        EXPECT_EQ(Get(r.data(), slot), c.read);
        EXPECT_EQ(IsEmpty(r.data(), slot), c.read.empty());
        r.ExpectUntouchedOutside(ExtentOf(slot));
    }
}

TEST(LayoutSlots, NumbersDatesAndBytesRoundTripInTheirOwnBytes) {
    {
        Record r;
        const RealSlot slot{7};
        ASSERT_TRUE(Put(r.data(), slot, 12.5L));
        EXPECT_EQ(Get(r.data(), slot), 12.5L);
        r.ExpectUntouchedOutside(ExtentOf(slot));
    }
    {
        Record r;
        const DateSlot slot{9};
        Put(r.data(), slot, 36526.75);
        EXPECT_EQ(Get(r.data(), slot), 36526.75);
        r.ExpectUntouchedOutside(ExtentOf(slot));
    }
    {
        Record r;
        const Int32Slot slot{1};
        Put(r.data(), slot, std::int32_t{-123456});
        EXPECT_EQ(Get(r.data(), slot), -123456);
        r.ExpectUntouchedOutside(ExtentOf(slot));
    }
    {
        Record r;
        const CharSlot slot{30};
        Put(r.data(), slot, '\0');
        EXPECT_EQ(Get(r.data(), slot), std::string(1, '\0'));  // one character, not an empty text
        r.ExpectUntouchedOutside(ExtentOf(slot));
    }
    {
        Record r;
        const ByteSlot slot{39};
        Put(r.data(), slot, std::uint8_t{255});
        EXPECT_EQ(Get(r.data(), slot), 255);
        r.ExpectUntouchedOutside(ExtentOf(slot));
    }
    for (int stored : {0, 1, 2, 255}) {
        Record r;
        const BoolSlot slot{0};
        Put(r.data(), slot, static_cast<std::uint8_t>(stored));
        EXPECT_EQ(Get(r.data(), slot), stored != 0);
        r.ExpectUntouchedOutside(ExtentOf(slot));
    }
}

TEST(LayoutSlots, RealWithoutSixByteFormLeavesTheRecordAlone) {
    Record r;
    EXPECT_FALSE(Put(r.data(), RealSlot{2}, 1e40L));
    r.ExpectUntouchedOutside({0, 0});
}

TEST(LayoutSlots, LayoutCheckRefusesSlotsOutsideTheRecordOrSharingBytes) {
    struct Case {
        const char* what;
        std::size_t recordSize;
        std::vector<Extent> extents;
        bool fits;
    } cases[] = {
        {"back to back up to the end", 10, {{0, 4}, {4, 6}}, true},
        {"gaps are fine", 10, {{0, 2}, {5, 1}}, true},
        {"one byte past the end", 10, {{0, 4}, {4, 7}}, false},
        {"overlapping by one byte", 10, {{0, 5}, {4, 2}}, false},
        {"one slot inside another", 20, {{2, 10}, {5, 1}}, false},
        {"overlap found in any order", 20, {{10, 4}, {0, 2}, {12, 1}}, false},
        {"a slot of no bytes", 10, {{3, 0}}, false},
    };
    for (const Case& c : cases) {
        // The function is meant for static_assert; its initializer list is built here
        // from the table, so only lists of up to three extents are used.
        bool fits = false;
        const auto& e = c.extents;
        if (e.size() == 1) fits = FitsWithoutOverlap(c.recordSize, {e[0]});
        if (e.size() == 2) fits = FitsWithoutOverlap(c.recordSize, {e[0], e[1]});
        if (e.size() == 3) fits = FitsWithoutOverlap(c.recordSize, {e[0], e[1], e[2]});
        EXPECT_EQ(fits, c.fits) << c.what;
    }
}

} // namespace
