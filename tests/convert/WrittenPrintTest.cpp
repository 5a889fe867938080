// The fingerprint of a table's data file taken as it is written: the records the
// skip test keeps are counted beforehand, and the header that count gives, the
// images and the end byte hash to the SHA-256 of the file the table then holds.
#include "convert/WrittenPrint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dbf/dbTable.h"
#include "platform/File.h"
#include "platform/Sha256.h"
#include "tests/dbf/TableFiles.h"
#include "tests/platform/TempFolder.h"

namespace written_print_test {

constexpr std::size_t OldSize = 40;

// Old records whose first byte says whether the skip test leaves them out.
std::string OldRecords(std::int32_t count, std::int32_t leaveOutEvery) {
    std::string bytes;
    for (std::int32_t r = 0; r < count; ++r) {
        std::string record(OldSize, static_cast<char>('a' + r % 26));
        record[0] = leaveOutEvery > 0 && r % leaveOutEvery == 0 ? 'X' : ' ';
        bytes += record;
    }
    return bytes;
}

bool LeftOut(convert::OldRecord record, bool) { return record[0] == 'X'; }

const std::atomic<bool> never{false};

class WrittenPrintTest : public ::testing::Test {
protected:
    platform::File OpenOld(const std::string& bytes) {
        folder_.Write("OLD.DTA", bytes);
        platform::File file;
        EXPECT_TRUE(file.Open(folder_.Win("OLD.DTA"), platform::Access::Read, platform::Share::DenyNone));
        return file;
    }
    testutil::TempFolder folder_;
};

TEST_F(WrittenPrintTest, KeptRecordsAreThoseTheSkipTestKeepsOnAnyNumberOfThreads) {
    const platform::File old = OpenOld(OldRecords(100000, 7));
    for (const int threads : {1, 4, 16}) {
        EXPECT_EQ(convert::KeptRecords(old, OldSize, 100000, LeftOut, false, threads, never), 100000 - 14286) << threads;
        EXPECT_EQ(convert::KeptRecords(old, OldSize, 100000, {}, false, threads, never), 100000) << threads;
        EXPECT_EQ(convert::KeptRecords(old, OldSize, 0, LeftOut, false, threads, never), 0) << threads;
    }
}

// A count given up on (the run stopped, or the images waited too long) gives none.
TEST_F(WrittenPrintTest, CountGivenUpGivesNone) {
    const platform::File old = OpenOld(OldRecords(100000, 7));
    const std::atomic<bool> abort{true};
    EXPECT_EQ(convert::KeptRecords(old, OldSize, 100000, LeftOut, false, 4, abort), std::nullopt);
}

// A file shorter than its count (cut meanwhile) gives no count: the file is then
// hashed after its last write.
TEST_F(WrittenPrintTest, FileShorterThanItsCountGivesNone) {
    const platform::File old = OpenOld(OldRecords(3000, 0).substr(0, 2999 * OldSize + 5));
    EXPECT_EQ(convert::KeptRecords(old, OldSize, 3000, LeftOut, false, 4, never), std::nullopt);
}

// A table filled from empty in bulk, as a conversion fills it: what was hashed as
// it was written is the file's SHA-256, from one record to many batches.
TEST_F(WrittenPrintTest, HashedAsWrittenIsTheFilesFingerprint) {
    for (const std::int32_t count : {0, 1, 1023, 5000}) {
        const std::string oldBytes = OldRecords(count, 3);
        const platform::File old = OpenOld(oldBytes);
        folder_.Write("T.DBF", dbftest::TableImage(0x03, {{"A", 'C', 10}, {"B", 'C', 30}}));
        std::string hex;
        {
            dbTable table;
            ASSERT_TRUE(table.Init(folder_.Win("T.DBF"), false));
            ASSERT_TRUE(table.Open());
            std::string header(table.Header().HeaderLength(), '\0');
            ASSERT_TRUE(table.DataFile().ReadAt(0, header.data(), header.size()));
            std::memcpy(header.data(), &table.Header(), sizeof(TableHeader));
            convert::WrittenPrint print(header, old, OldSize, count, LeftOut, false);
            table.BeginBulk();
            const std::size_t length = table.Header().RecordLength();
            std::string image(length, ' ');
            for (std::int32_t r = 0; r < count; ++r) {
                const auto* record = reinterpret_cast<const std::uint8_t*>(oldBytes.data()) + r * OldSize;
                if (LeftOut(record, false)) continue;
                image.replace(1, OldSize - 1, oldBytes, static_cast<std::size_t>(r) * OldSize + 1, OldSize - 1);
                ASSERT_TRUE(table.AppendImages(image.data(), 1));
                print.Take(image.data(), length);
            }
            ASSERT_TRUE(table.EndBulk());
            ASSERT_TRUE(table.Close());
            const std::optional<convert::WrittenFingerprint> written = print.Finish();
            // With no record kept the file is hashed after all, as it is left.
            if (count <= 1) {
                EXPECT_FALSE(written.has_value()) << count;
                continue;
            }
            ASSERT_TRUE(written.has_value()) << count;
            EXPECT_EQ(written->header, folder_.Read("T.DBF").substr(0, header.size())) << count;
            hex = written->hex;
        }
        const auto file = platform::FingerprintOfFile(folder_.Win("T.DBF"));
        ASSERT_TRUE(file);
        EXPECT_EQ(hex, file->hex) << count << " old records";
    }
}

} // namespace written_print_test
