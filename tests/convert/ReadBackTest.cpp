// The check after each table: a write that the system reports as done but that did
// not reach the file as it was meant (a garbled byte, a short write) is found by
// reading the new records back, the table is put back as before, and the log and
// the box say that the check failed and where.
#include <filesystem>
#include <fstream>

#include "ConvertFixture.h"
#include "convert/Run.h"
#include "legacy/layouts/History.h"
#include "platform/FailureInjection.h"

namespace fs = std::filesystem;

namespace {

using convert::TableId;
namespace faults = platform::faults;

struct GarbledCase {
    const char* name;
    const char* file;            // the file whose write goes wrong
    faults::WriteFault fault;
    std::int64_t after;          // its writes after the record loop that pass first
    ConvertFixture::Way way;
    const char* where;           // the start of what the check names (UTF-8)
};

void PrintTo(const GarbledCase& c, std::ostream* out) { *out << c.name; }

class ReadBackTest : public ConvertFixture, public ::testing::WithParamInterface<GarbledCase> {};

// Documents: records, memo texts and an index rebuilt after the loop. Armed once
// every record is posted, so the writes that go wrong are those of the records
// gathered (at Close), and of the index being rebuilt.
TEST_P(ReadBackTest, WriteThatDidNotLandIsFoundAndTheTableIsPutBack) {
    const GarbledCase& c = GetParam();
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    const auto before = TableFiles("EVIDENCE");
    messages.clear();

    reporter.onProgress = [&c](std::int32_t done, std::int32_t total) {
        if (done == total) faults::Arm({.names = {c.file}, .after = c.after, .fault = c.fault});
    };
    const bool all = convert::Run(MakeJob(c.way, false), {TableId::Doklady}, appDir + "import.log", reporter);
    const std::int64_t garbled = faults::WritesFailed();
    faults::Disarm();
    reporter.onProgress = nullptr;

    EXPECT_EQ(garbled, 1);
    EXPECT_FALSE(all);
    EXPECT_EQ(TableFiles("EVIDENCE"), before);
    const auto lines = TableLines();
    ASSERT_EQ(lines.size(), 3u);
    const std::string where = Cp(c.where);
    EXPECT_EQ(lines[1].rfind(Cp(" - kontrola nesouhlasí: ") + where, 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind(Cp(" - tabulka EVIDENCE byla vrácena do stavu před převodem: kontrola zapsaných dat "
                                "nesouhlasí: ") + where, 0), 0u)
        << lines[2];
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(Cp("Tabulku EVIDENCE se nepodařilo převést: kontrola zapsaných dat nesouhlasí: ") +
                                    where, 0), 0u)
        << messages[0];

    // Nothing is left wrong for the next run.
    EXPECT_TRUE(Run(TableId::Doklady, c.way, false));
}

const GarbledCase kGarbled[] = {
    {"RecordByteOverwrite", "\\EVIDENCE.DBF", faults::WriteFault::ChangedByte, 0, ConvertFixture::Overwrite,
     "záznamy 1 až 10 v EVIDENCE.DBF"},
    {"RecordByteAppend", "\\EVIDENCE.DBF", faults::WriteFault::ChangedByte, 0, ConvertFixture::Append,
     "záznamy 11 až 20 v EVIDENCE.DBF"},
    // Half the records reach the file, the header counts them all.
    {"ShortRecordsAppend", "\\EVIDENCE.DBF", faults::WriteFault::ShortReportedWhole, 0, ConvertFixture::Append,
     "hlavička EVIDENCE.DBF uvádí 20 záznamů, zapsáno bylo 20, soubor jich drží 15"},
    {"ShortMemoTexts", "\\EVIDENCE.DBT", faults::WriteFault::ShortReportedWhole, 0, ConvertFixture::Overwrite,
     "poznámky záznamů 1 až 10 v EVIDENCE.dbt"},
    // The rebuilt index: its key expression is the second write, the entries the third.
    {"IndexEntry", "\\EVIDENCE.idx", faults::WriteFault::ChangedByte, 2, ConvertFixture::Overwrite,
     "klíč záznamu "},
};

INSTANTIATE_TEST_SUITE_P(Garbled, ReadBackTest, ::testing::ValuesIn(kGarbled),
                         [](const ::testing::TestParamInfo<GarbledCase>& c) { return std::string(c.param.name); });

// A table large enough to be checked in parts side by side (on a machine with the
// processors for them): a byte garbled far into the table is found, named by its
// group as a check group by group names it, and the table goes back.
TEST_F(ConvertFixture, CheckInPartsFindsAByteGarbledFarIntoTheTable) {
    const std::string movement = ReadHostFile("STARA/HISTORY.DTA").substr(0, legacy::layouts::History::RecordSize);
    ASSERT_FALSE(legacy::layouts::IsEmpty(reinterpret_cast<const std::uint8_t*>(movement.data()),
                                          legacy::layouts::History::POLOZKA));
    constexpr int Records = 60000;
    {
        std::ofstream old(Old("HISTORY.DTA"), std::ios::binary);
        for (int i = 0; i < Records; ++i) old << movement;
    }
    ASSERT_TRUE(Run(TableId::Pohyby, Overwrite, false));
    const auto before = TableFiles("POHYBY");
    const std::string header = ReadHostFile("DATA/POHYBY.DBF").substr(0, 32);
    const std::int64_t length = static_cast<std::uint8_t>(header[10]) | static_cast<std::uint8_t>(header[11]) << 8;
    // Each run of records goes out with the header after it: two writes a run.
    const std::int64_t perRun = (256 * 1024 + length - 1) / length;
    const std::int64_t runs = (Records + perRun - 1) / perRun;
    messages.clear();
    reporter.onProgress = [&](std::int32_t done, std::int32_t total) {
        if (done == 0 && total == Records)
            faults::Arm({.names = {"\\POHYBY.DBF"}, .after = 2 * (runs * 3 / 4), .fault = faults::WriteFault::ChangedByte});
    };
    const bool all = convert::Run(MakeJob(Overwrite, false), {TableId::Pohyby}, appDir + "import.log", reporter);
    const std::int64_t garbled = faults::WritesFailed();
    faults::Disarm();
    reporter.onProgress = nullptr;
    EXPECT_EQ(garbled, 1);
    EXPECT_FALSE(all);
    EXPECT_EQ(TableFiles("POHYBY"), before);
    const auto lines = TableLines();
    ASSERT_GE(lines.size(), 2u);
    const std::string prefix = Cp(" - kontrola nesouhlasí: záznamy ");
    ASSERT_EQ(lines[1].rfind(prefix, 0), 0u) << lines[1];
    std::size_t used = 0;
    const int first = std::stoi(lines[1].substr(prefix.size()), &used);
    // A group of 256 records from the last half of the table.
    EXPECT_EQ((first - 1) % 256, 0) << lines[1];
    EXPECT_GT(first, Records / 2) << lines[1];
    EXPECT_NE(lines[1].find(Cp(" až ") + std::to_string(first + 255) + " v POHYBY.DBF"), std::string::npos) << lines[1];
}

} // namespace
