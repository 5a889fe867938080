// The record made in place (FieldSlots) against the record made through each
// field's setter, which is how a copy of any kind into any field writes: every
// source kind into every shape of field, over many old records, damaged ones and
// values that must be mended included. And the images that a second thread makes
// for a conversion copied wholly in place: Fill's bytes, in the walk's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/ConversionStep.h"
#include "convert/FieldSlots.h"
#include "convert/ImageMaker.h"
#include "dbf/dbTable.h"
#include "platform/Locale.h"
#include "support/Digest.h"
#include "tests/dbf/TableFiles.h"
#include "tests/platform/TempFolder.h"

namespace {

namespace layouts = legacy::layouts;
using convert::FieldCopy;

// One old record with a slot of each kind.
constexpr std::size_t OldSize = 48;
constexpr layouts::TextSlot Text{0, 20};
constexpr layouts::CharSlot Char{21};
constexpr layouts::RealSlot Real{22};
constexpr layouts::DateSlot Date{28};
constexpr layouts::ByteSlot Byte{36};
constexpr layouts::Int32Slot Int32{37};
constexpr layouts::BoolSlot Bool{41};
constexpr layouts::ByteSlot Deleted{42};

// The shapes a target field may have, numbers too narrow for their values included.
const std::vector<dbftest::FieldSpec> Shapes = {
    {"", 'C', 1},  {"", 'C', 8},     {"", 'C', 25},     {"", 'N', 1},     {"", 'N', 3},
    {"", 'N', 5},  {"", 'N', 11}, {"", 'N', 15, 2}, {"", 'N', 7, 2},   {"", 'N', 12, 4}, {"", 'N', 4, 3},
    {"", 'D', 8},  {"", 'D', 6},  {"", 'L', 1},
};

// Each source kind into each shape, as fields K<kind>S<shape>.
struct Layout {
    std::vector<dbftest::FieldSpec> fields;
    std::vector<FieldCopy> copies;
};

// Wholly in place: without the value the converter makes (the last kind), each kind
// only into the fields of its own kind (reals, bytes and integers into numbers).
Layout EveryKindIntoEveryShape(std::vector<std::string>& names, bool wholly = false) {
    Layout layout;
    std::vector<std::function<FieldCopy(const char*)>> kinds = {
        [](const char* n) { return FieldCopy(n, Text); },
        [](const char* n) { return FieldCopy(n, Char); },
        [](const char* n) { return FieldCopy(n, Real); },
        [](const char* n) { return FieldCopy(n, Date); },
        [](const char* n) { return FieldCopy(n, Byte); },
        [](const char* n) { return FieldCopy(n, Int32); },
        [](const char* n) { return FieldCopy(n, Bool); },
        [](const char* n) { return FieldCopy(n, convert::TimeOfDay{Date}); },
        // A value the converter makes goes through its setter either way.
        [](const char* n) {
            return FieldCopy(n, [](convert::OldRecord r, std::int32_t recNo) -> convert::FieldValue {
                return static_cast<long double>(layouts::Get(r, Real)) + recNo;
            });
        },
    };
    if (wholly) kinds.pop_back();
    names.reserve(kinds.size() * Shapes.size());
    for (std::size_t k = 0; k < kinds.size(); ++k)
        for (std::size_t s = 0; s < Shapes.size(); ++s) {
            const bool number = k == 2 || k == 4 || k == 5;
            if (wholly && number != (Shapes[s].type == 'N')) continue;
            names.push_back("K" + std::to_string(k) + "S" + std::to_string(s));
            dbftest::FieldSpec field = Shapes[s];
            field.name = names.back();
            layout.fields.push_back(field);
            layout.copies.push_back(kinds[k](names.back().c_str()));
        }
    return layout;
}

// Old records of every sort: plain values, blanks, damaged length bytes, reals and
// date-times of any bits, and values too large for their fields.
std::vector<std::uint8_t> OldRecord(std::mt19937_64& random) {
    std::vector<std::uint8_t> r(OldSize);
    for (auto& b : r) b = static_cast<std::uint8_t>(random());
    const auto pick = random() % 4;
    if (pick > 0) {
        // A text with blanks around it, or only blanks.
        const std::string texts[] = {"  Dlažba Šárka  ", "", "      ", "A", "12345.678", "x y ", "  -12.5"};
        const std::string& t = texts[random() % std::size(texts)];
        layouts::Put(r.data(), Text, t);
        r[Char.offset] = random() % 3 == 0 ? ' ' : r[Char.offset];
        // Amounts, rates and quantities as the old files hold them.
        const long double amounts[] = {0.0L, 1234.56L, -0.004L, 99999.995L, 0.125L, 1e12L, -1e17L, 7.5L, 1e-9L};
        (void)layouts::Put(r.data(), Real, amounts[random() % std::size(amounts)] * (random() % 2 ? 1 : -1));
        const double moments[] = {45000.75, 0.0, -1.25, 2958465.99999, 45658.999999999, 1e300, 36526.0};
        layouts::Put(r.data(), Date, moments[random() % std::size(moments)] + static_cast<double>(random() % 1000));
        const std::int32_t numbers[] = {0, 7, -3, 255, 99999, -2147483647 - 1, 2147483647};
        layouts::Put(r.data(), Int32, numbers[random() % std::size(numbers)]);
        r[Bool.offset] = static_cast<std::uint8_t>(random() % 3);
    }
    return r;
}

class FieldSlotsTest : public ::testing::Test {
protected:
    void TearDown() override { platform::ResetRegional(); }

    void ExpectSameRecords(const platform::RegionalSettings& regional) {
        platform::SetRegional(regional);
        std::vector<std::string> names;
        const Layout layout = EveryKindIntoEveryShape(names);
        ASSERT_LE(dbftest::RecordLength(layout.fields), 4000);
        folder_.Write("T.DBF", dbftest::TableImage(0x03, layout.fields));
        convert::Conversion conversion;
        conversion.deletionFlag = Deleted;
        conversion.fields = layout.copies;

        dbTable inPlace;
        dbTable bySetters;
        ASSERT_TRUE(inPlace.Init(folder_.Win("T.DBF"), false));
        ASSERT_TRUE(bySetters.Init(folder_.Win("T.DBF"), false));
        convert::FieldSlots slots(inPlace, conversion);
        const auto length = static_cast<std::size_t>(inPlace.Header().RecordLength());

        std::mt19937_64 random(2026);
        for (std::int32_t recNo = 0; recNo < 4000; ++recNo) {
            const std::vector<std::uint8_t> old = OldRecord(random);
            inPlace.BlankRecord();
            slots.Fill(old.data(), recNo);
            bySetters.BlankRecord();
            bySetters.SetDeleted(old[Deleted.offset] != 0);
            for (const FieldCopy& copy : conversion.fields)
                copy.Write(bySetters, bySetters.FieldNo(copy.field), old.data(), recNo);
            if (std::memcmp(inPlace.RecordBuffer().data(), bySetters.RecordBuffer().data(), length) == 0) continue;
            for (const auto& field : layout.fields) {
                const int no = inPlace.FieldNo(field.name);
                EXPECT_EQ(inPlace.GetFieldRaw(no), bySetters.GetFieldRaw(no)) << field.name << " of record " << recNo;
            }
            FAIL() << "record " << recNo << " differs";
        }
        EXPECT_EQ(inPlace.MendedNumbers(), bySetters.MendedNumbers());
        EXPECT_GT(inPlace.MendedNumbers(), 0);  // the narrow fields were met
    }

    testutil::TempFolder folder_;
};

TEST_F(FieldSlotsTest, InPlaceGivesTheSettersBytes) {
    platform::RegionalSettings czech;
    czech.shortDateFormat = "d.M.yyyy";
    czech.timeLeadingZero = false;
    ExpectSameRecords(czech);
}

TEST_F(FieldSlotsTest, InPlaceGivesTheSettersBytesOnATwelveHourClock) {
    platform::RegionalSettings english;
    english.timeLeadingZero = true;
    english.twelveHourClock = true;
    english.timeSeparator = '.';
    english.timePM = "odpoledne";
    ExpectSameRecords(english);
}

// Record counts around the batch's edges, the last batch full or short of it: each
// image is the record that Fill makes in the table, and none is missing or extra.
TEST_F(FieldSlotsTest, ImagesMadeOnASecondThreadAreFillsRecordsInOrder) {
    std::vector<std::string> names;
    const Layout layout = EveryKindIntoEveryShape(names, true);
    folder_.Write("T.DBF", dbftest::TableImage(0x03, layout.fields));
    convert::Conversion conversion;
    conversion.fields = layout.copies;
    dbTable table;
    ASSERT_TRUE(table.Init(folder_.Win("T.DBF"), false));
    convert::FieldSlots slots(table, conversion);
    ASSERT_TRUE(slots.AllInPlace());
    const auto length = static_cast<std::size_t>(table.Header().RecordLength());
    constexpr std::int32_t batch = convert::ImageMaker::BatchRecords;

    constexpr std::int32_t every = 256;
    // One thread and several; more batches than the ring holds.
    for (const int threads : {1, 3})
    for (const std::int32_t count : {0, 1, batch - 1, batch, batch + 1, 2 * batch, 3 * batch + 7, 11 * batch + 300}) {
        std::mt19937_64 random(static_cast<std::uint64_t>(count));
        std::vector<std::vector<std::uint8_t>> olds;
        for (std::int32_t i = 0; i < count; ++i) olds.push_back(OldRecord(random));

        std::vector<std::string> images;
        std::vector<std::uint64_t> digests;
        std::int64_t mended = 0;
        {
            convert::ImageMaker maker(slots, OldSize, length, threads, every);
            auto take = [&](const convert::ImageMaker::Made& made) {
                for (std::int32_t i = 0; i < made.count; ++i)
                    images.emplace_back(made.images + length * static_cast<std::size_t>(i), length);
                for (std::int32_t g = 0; g < made.groupCount; ++g) digests.push_back(made.groups[g].Value());
                mended += made.mended;
            };
            for (const auto& old : olds) take(maker.Add(old.data()));
            for (auto made = maker.Drain(); made.count > 0; made = maker.Drain()) take(made);
        }
        ASSERT_EQ(images.size(), olds.size()) << count << " records, " << threads << " threads";
        // The digests are those of the images in groups of `every`, the last one short.
        ASSERT_EQ(digests.size(), (olds.size() + every - 1) / every) << count << " records";
        for (std::size_t g = 0; g < digests.size(); ++g) {
            support::Digest digest;
            for (std::size_t i = g * every; i < std::min(images.size(), (g + 1) * every); ++i) digest.Add(images[i]);
            ASSERT_EQ(digests[g], digest.Value()) << "group " << g << " of " << count;
        }
        const std::int64_t mendedBefore = table.MendedNumbers();
        for (std::size_t i = 0; i < olds.size(); ++i) {
            table.BlankRecord();
            slots.Fill(olds[i].data(), static_cast<std::int32_t>(i));
            ASSERT_EQ(images[i], std::string(table.RecordBuffer().data(), length)) << "record " << i << " of " << count;
        }
        EXPECT_EQ(mended, table.MendedNumbers() - mendedBefore) << count << " records";
    }
}

// A failure on a thread that makes images comes out of the maker on the caller's
// thread, with its own words, and the maker still ends cleanly.
TEST_F(FieldSlotsTest, FailureOnAnImageThreadComesOutToTheCaller) {
    constexpr std::size_t length = 8;
    constexpr std::int32_t failAt = 5 * convert::ImageMaker::BatchRecords + 17;
    std::atomic<std::int32_t> made{0};
    const convert::ImageMaker::Fill fill = [&](char*, convert::OldRecord record, std::int64_t&) {
        ++made;
        std::int32_t recNo = 0;
        std::memcpy(&recNo, record, sizeof recNo);
        if (recNo == failAt) throw std::runtime_error("no memory left for the image");
    };
    std::vector<std::uint8_t> old(OldSize, 0);
    std::int32_t posted = 0;
    try {
        convert::ImageMaker maker(fill, OldSize, length, 3);
        for (std::int32_t recNo = 0; recNo < 20 * convert::ImageMaker::BatchRecords; ++recNo) {
            std::memcpy(old.data(), &recNo, sizeof recNo);
            posted += maker.Add(old.data()).count;
        }
        for (auto batch = maker.Drain(); batch.count > 0; batch = maker.Drain()) posted += batch.count;
        FAIL() << "the failure did not come out";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "no memory left for the image");
    }
    // Only the batches before the one that failed were given out.
    EXPECT_LE(posted, failAt - failAt % convert::ImageMaker::BatchRecords);
    EXPECT_EQ(posted % convert::ImageMaker::BatchRecords, 0);
}

// The images are made in the regional settings that the slots were bound with, on
// the binding's thread: settings changed afterwards do not reach the image thread.
TEST_F(FieldSlotsTest, ImagesKeepTheSettingsTheSlotsWereBoundWith) {
    folder_.Write("T.DBF", dbftest::TableImage(0x03, {{"CAS", 'C', 20}}));
    convert::Conversion conversion;
    conversion.fields = {FieldCopy("CAS", convert::TimeOfDay{Date})};
    dbTable table;
    ASSERT_TRUE(table.Init(folder_.Win("T.DBF"), false));
    platform::RegionalSettings bound;
    bound.twelveHourClock = true;
    bound.timeSeparator = '.';
    bound.timePM = "odpoledne";
    platform::SetRegional(bound);
    const convert::FieldSlots slots(table, conversion);
    platform::SetRegional(platform::RegionalSettings{});

    std::vector<std::uint8_t> old(OldSize, 0);
    const double sixPm = 45000.75;
    layouts::Put(old.data(), Date, sixPm);
    const auto length = static_cast<std::size_t>(table.Header().RecordLength());
    convert::ImageMaker maker(slots, OldSize, length);
    ASSERT_EQ(maker.Add(old.data()).count, 0);
    const convert::ImageMaker::Made made = maker.Drain();
    ASSERT_EQ(made.count, 1);
    platform::DateTimeParts parts;
    ASSERT_TRUE(platform::DecodeDateTime(sixPm, parts));
    std::string expected = platform::LongTimeText(parts, bound);
    expected.resize(20, ' ');
    EXPECT_EQ(std::string(made.images + 1, 20), expected);
    // The settings in force now would give another text.
    EXPECT_NE(platform::LongTimeText(parts), platform::LongTimeText(parts, bound));
}

// A value the converter makes, a copy into a field of another kind, or a deletion
// mark to set needs the table.
TEST_F(FieldSlotsTest, OnlyCopiesWhollyInPlaceMakeImagesApart) {
    std::vector<std::string> names;
    const Layout every = EveryKindIntoEveryShape(names);
    folder_.Write("T.DBF", dbftest::TableImage(0x03, every.fields));
    dbTable table;
    ASSERT_TRUE(table.Init(folder_.Win("T.DBF"), false));
    convert::Conversion conversion;
    conversion.fields = every.copies;
    EXPECT_FALSE(convert::FieldSlots(table, conversion).AllInPlace());
    // A text into a character field and a real into a number field; then the text
    // into the number field, and the real made.
    const auto copyOf = [&](std::size_t kind, std::size_t shape) { return every.copies[kind * Shapes.size() + shape]; };
    conversion.fields = {copyOf(0, 1), copyOf(2, 7)};
    EXPECT_TRUE(convert::FieldSlots(table, conversion).AllInPlace());
    conversion.deletionFlag = Deleted;
    EXPECT_FALSE(convert::FieldSlots(table, conversion).AllInPlace());
    conversion.deletionFlag.reset();
    conversion.fields = {copyOf(0, 7)};
    EXPECT_FALSE(convert::FieldSlots(table, conversion).AllInPlace());
    conversion.fields = {copyOf(8, 7)};
    EXPECT_FALSE(convert::FieldSlots(table, conversion).AllInPlace());
}

} // namespace
