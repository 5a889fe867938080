// The old records as the record loop takes them, read block by block on its own
// thread or read ahead on a thread of their own: the same records either way, a
// file cut short gives its whole records and no more, and the fingerprint is the
// file's, also where the caller changes the records it is given.
#include "convert/RecordSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "convert/OldFileFingerprint.h"
#include "legacy/Table.h"
#include "platform/Sha256.h"
#include "tests/platform/TempFolder.h"

namespace record_source_test {

constexpr std::int32_t Size = 100;

std::string Records(std::int32_t count) {
    std::string bytes;
    for (std::int32_t r = 0; r < count; ++r) {
        std::string record(Size, static_cast<char>('A' + r % 26));
        const std::string number = std::to_string(r);
        record.replace(0, number.size(), number);
        bytes += record;
    }
    return bytes;
}

// Block by block on the walk's thread; read ahead, the caller changing the
// records it is given (the fingerprint then takes copies); read ahead, the
// fingerprint taking the blocks where they lie.
enum class Way { BlockByBlock, ReadAheadChanged, ReadAhead };

class RecordSourceTest : public ::testing::TestWithParam<Way> {
protected:
    convert::RecordSource Source(legacy::Table& table, std::int32_t count, convert::OldFileFingerprint* print) {
        return convert::RecordSource(table, Size, count, print, GetParam() != Way::BlockByBlock,
                                     GetParam() != Way::ReadAhead);
    }
    testutil::TempFolder folder;
};

TEST_P(RecordSourceTest, EveryRecordInOrderAndTheFilesFingerprint) {
    // Many blocks of either size, the last one short.
    constexpr std::int32_t Count = 23456;
    const std::string bytes = Records(Count);
    folder.Write("OLD.DTA", bytes);
    legacy::Table table;
    ASSERT_TRUE(table.Init(folder.Win("OLD.DTA"), Size, false, false));
    ASSERT_TRUE(table.Open());
    convert::OldFileFingerprint print;
    {
        convert::RecordSource source = Source(table, Count, &print);
        for (std::int32_t r = 0; r < Count; ++r) {
            std::uint8_t* record = source.Read(r);
            ASSERT_NE(record, nullptr) << r;
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(record), Size), bytes.substr(static_cast<std::size_t>(r) * Size, Size))
                << r;
            // What a caller that said so changes is not what the fingerprint takes.
            if (GetParam() != Way::ReadAhead) record[Size / 2] = '#';
        }
    }
    platform::Sha256 sha;
    sha.Add(bytes.data(), bytes.size());
    EXPECT_EQ(print.Finish(table.DataStream, "OLD.DTA").fingerprint, sha.FinishHex());
    EXPECT_TRUE(table.Close());
}

// Counted at 5000, cut to 3000 records and half of one before the walk: the
// records past the cut cannot be read, and the walk goes on to its count.
TEST_P(RecordSourceTest, FileCutShortGivesItsWholeRecordsOnly) {
    constexpr std::int32_t Count = 5000;
    constexpr std::int32_t Left = 3000;
    const std::string bytes = Records(Count);
    folder.Write("OLD.DTA", bytes.substr(0, std::size_t{Left} * Size + Size / 2));
    legacy::Table table;
    ASSERT_TRUE(table.Init(folder.Win("OLD.DTA"), Size, false, false));
    ASSERT_TRUE(table.Open());
    convert::RecordSource source = Source(table, Count, nullptr);
    for (std::int32_t r = 0; r < Count; ++r) {
        const std::uint8_t* record = source.Read(r);
        if (r < Left) {
            ASSERT_NE(record, nullptr) << r;
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(record), Size), bytes.substr(static_cast<std::size_t>(r) * Size, Size));
        } else {
            ASSERT_EQ(record, nullptr) << r;
        }
    }
}

std::string WayName(const ::testing::TestParamInfo<Way>& way) {
    static const char* const names[] = {"BlockByBlock", "ReadAheadChanged", "ReadAhead"};
    return names[static_cast<int>(way.param)];
}

INSTANTIATE_TEST_SUITE_P(Reading, RecordSourceTest,
                         ::testing::Values(Way::BlockByBlock, Way::ReadAheadChanged, Way::ReadAhead), WayName);

} // namespace record_source_test
