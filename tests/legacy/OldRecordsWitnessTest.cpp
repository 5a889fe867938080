// Records written by a Free Pascal program with the native Pascal types decode to
// the values that program stored. The program also writes down what it stored, read
// back from its own bytes, so the expectations come from Free Pascal, not from us.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "legacy/OldFields.h"
#include "legacy/Table.h"
#include "tests/platform/TempFolder.h"
#include "tests/common/Witness.h"

namespace {

// The Pascal record, byte for byte (packed).
constexpr std::size_t NameAt = 0, NameCapacity = 20;
constexpr std::size_t EmptyAt = 21, EmptyCapacity = 5;
constexpr std::size_t FullAt = 27, FullCapacity = 8;
constexpr std::size_t AmountAt = 36;
constexpr std::size_t StampAt = 42;
constexpr std::size_t CountAt = 50;
constexpr std::size_t LevelAt = 54;
constexpr std::size_t MarkAt = 55;
constexpr std::size_t ActiveAt = 56;
constexpr std::int32_t RecordSize = 57;

// "LENGTH:HEXBYTES" as the writer prints a text.
std::string TextOf(const std::string& field) {
    const std::size_t colon = field.find(':');
    const std::size_t length = std::stoul(field.substr(0, colon));
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i)
        bytes += static_cast<char>(std::stoul(field.substr(colon + 1 + 2 * i, 2), nullptr, 16));
    return bytes;
}

double DoubleOfBits(const std::string& hex) {
    const std::uint64_t bits = std::stoull(hex, nullptr, 16);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(FreePascalWitness, NativeRecordsDecodeToTheValuesWritten) {
    SKIP_WITHOUT_WITNESS("Free Pascal (OldRecordsWriter)");
    testutil::TempFolder folder;
    const CommandResult written = RunCommand({OLD_RECORDS_WRITER, testutil::Utf8(folder.Host())});
    ASSERT_EQ(written.exitCode, 0) << written.output;

    std::ifstream expected(folder.Host("expected.txt"));
    std::string word;
    std::int32_t size = 0, count = 0;
    expected >> word >> size >> word >> count;
    ASSERT_EQ(size, RecordSize) << "the Pascal record and this layout differ";

    legacy::Table table;
    ASSERT_TRUE(table.Init(folder.Win("OLD.DTA"), RecordSize, false, false));
    ASSERT_EQ(table.LastCount, count);
    ASSERT_TRUE(table.Open());
    std::vector<std::uint8_t> record(RecordSize);
    for (std::int32_t recNo = 0; recNo < count; ++recNo) {
        std::string name, empty, full, amount, stamp;
        long long integer = 0;
        int level = 0, mark = 0, active = 0;
        ASSERT_TRUE(expected >> name >> empty >> full >> amount >> stamp >> integer >> level >> mark >> active);
        ASSERT_TRUE(table.ReadRec(recNo, record.data()));
        const std::uint8_t* r = record.data();
        SCOPED_TRACE("record " + std::to_string(recNo));

        EXPECT_EQ(legacy::ReadText(r, NameAt, NameCapacity), TextOf(name));
        EXPECT_EQ(legacy::ReadText(r, EmptyAt, EmptyCapacity), TextOf(empty));
        EXPECT_EQ(legacy::ReadText(r, FullAt, FullCapacity), TextOf(full));
        // Exact: the double Free Pascal made of its Real48 holds the value whole.
        EXPECT_EQ(legacy::ReadReal48(r, AmountAt), static_cast<long double>(DoubleOfBits(amount))) << amount;
        EXPECT_EQ(legacy::ReadDateTime(r, StampAt), DoubleOfBits(stamp)) << stamp;
        EXPECT_EQ(legacy::ReadInt32(r, CountAt), integer);
        EXPECT_EQ(legacy::ReadByte(r, LevelAt), level);
        EXPECT_EQ(legacy::ReadChar(r, MarkAt), std::string(1, static_cast<char>(mark)));
        EXPECT_EQ(legacy::ReadBool(r, ActiveAt), active != 0);

        // What we read, we write back to the same bytes (zero was stored as six zero bytes).
        std::vector<std::uint8_t> again(6);
        ASSERT_TRUE(legacy::WriteReal48(again.data(), 0, legacy::ReadReal48(r, AmountAt)));
        EXPECT_TRUE(std::equal(again.begin(), again.end(), r + AmountAt));
    }
    EXPECT_TRUE(table.Close());
}

}  // namespace
