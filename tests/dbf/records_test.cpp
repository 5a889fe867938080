// Records: appending, positioning, posting, the deletion mark, counting, emptying.
#include <filesystem>
#include <functional>
#include <optional>

#include "TableTest.h"
#include "platform/Clock.h"
#include "platform/FailureInjection.h"

using namespace dbftest;

namespace {

// A record takes 1 + 5 + 6 = 12 bytes. Values at namespace level are initialised in the order of
// their definitions, so kFields has to stand before kRecordLength, and that before kBlank.
const std::vector<FieldSpec> kFields = {{"NAZEV", 'C', 5}, {"CENA", 'N', 6, 2}};
const int kRecordLength = RecordLength(kFields);

// Holds one table and helpers that read the file itself, so that a test can compare the bytes on
// disk with what the table reports. The path is kept for tests that open a second handle on the
// same file.
class RecordsTest : public TableTest {
protected:
    // A table of the given records, bound.
    void Bind(const std::vector<std::string>& records, std::uint8_t version = 0x03) {
        // MakeTable writes T.DBF anew, so a test may call Bind more than once. A failing
        // ASSERT_TRUE in here leaves only Bind; the test itself goes on.
        path = MakeTable("T.DBF", version, kFields, records);
        Listen(table);
        ASSERT_TRUE(table.Init(path, false));
    }
    std::size_t HeaderLength() const { return 32 + 32 * kFields.size() + 1; }
    // Record numbers start at 1. With a header of 32 + 2 * 32 + 1 = 97 bytes, record 2 begins at
    // 97 + 1 * 12 = 109. Both lengths come from kFields, so the helper fits only T.DBF tables made
    // of them.
    std::string RecordOnDisk(int recNo) const {
        return Bytes("T.DBF").substr(HeaderLength() + static_cast<std::size_t>((recNo - 1) * kRecordLength),
                                     static_cast<std::size_t>(kRecordLength));
    }
    // Bytes 1 to 3 of the header hold year, month and day of the last write. The year is stored
    // reduced, 2024 as 24.
    static void ExpectStampedToday(const std::string& bytes) {
        const platform::DateTimeParts now = platform::NowParts();
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), HeaderYearByte(now.year));
        EXPECT_EQ(bytes[2], now.month);
        EXPECT_EQ(bytes[3], now.day);
    }

    std::string path;
    dbTable table;
};

const std::string kBlank(static_cast<std::size_t>(kRecordLength), ' ');

// 100 is taken off only while the year is above 100, so 2000 stops at 100 and not at 0, while 2001
// goes on to 1. The results lie between 1 and 100 and fit one byte.
TEST(HeaderYear, ReducedBy100WhileAbove100) {
    const std::pair<int, int> cases[] = {{1999, 99}, {2000, 100}, {2001, 1}, {2024, 24}, {2100, 100}, {2101, 1}};
    for (const auto& [year, byte] : cases) EXPECT_EQ(HeaderYearByte(year), byte) << year;
}

TEST_F(RecordsTest, AppendAfterZapGivesHeaderOneBlankRecordAndEndByte) {
    Bind({Record(kFields, {"a", "1"}), Record(kFields, {"b", "2"})});
    // Zap leaves the bare header without an end byte, so the append has nothing to overwrite, and
    // the file comes to 97 + 12 + 1 = 110 bytes.
    ASSERT_TRUE(table.Zap());
    EXPECT_TRUE(table.AppendBlank());
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_FALSE(table.IsOpen());
    const std::string bytes = Bytes("T.DBF");
    ASSERT_EQ(bytes.size(), HeaderLength() + kBlank.size() + 1);
    EXPECT_EQ(bytes.substr(HeaderLength()), kBlank + "\x1A");
    EXPECT_EQ(GetLe32(bytes, 4), 1);
    ExpectStampedToday(bytes);
}

// The first append puts 0x1A at 97 + 12 = 109, which is exactly where the second record has to
// begin. Written behind the end byte instead, that record would be shifted by one byte against its
// computed position. A table that was open before the call stays open.
TEST_F(RecordsTest, EachAppendOverwritesTheEndByte) {
    Bind({});
    ASSERT_TRUE(table.Open());
    EXPECT_TRUE(table.AppendBlank());
    EXPECT_TRUE(table.AppendBlank());
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_TRUE(table.IsOpen());
    const std::string bytes = Bytes("T.DBF");
    EXPECT_EQ(bytes.substr(HeaderLength()), kBlank + kBlank + "\x1A");
    EXPECT_EQ(GetLe32(bytes, 4), 2);
}

TEST_F(RecordsTest, AppendOverwritesAPartialRecord) {
    path = MakeTable("T.DBF", 0x03, kFields, {Record(kFields, {"a", "1"})});
    std::string image = Bytes("T.DBF");
    image.pop_back();
    // After the header come 12 + 3 = 15 bytes, and 15 / 12 gives one whole record. The new record
    // therefore goes to 109, over the xyz and not behind it, which keeps the records at multiples
    // of 12.
    WriteBytes(folder.Host("T.DBF"), image + "xyz");
    ASSERT_TRUE(table.Init(path, false));
    EXPECT_TRUE(table.AppendBlank());
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(Bytes("T.DBF").substr(HeaderLength()), Record(kFields, {"a", "1"}) + kBlank + "\x1A");
}

TEST_F(RecordsTest, GoToReadsTheRecordOrRefusesOutOfRange) {
    Bind({Record(kFields, {"a", "1"}), Record(kFields, {"b", "2"}, true)});
    // A deleted record can be reached by number; the mark shows only in IsDeleted. The closed
    // table is opened for the call and closed again, which also resets OpenedForCall.
    ASSERT_TRUE(table.GoTo(2));
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(table.GetFieldStr(1), "b");
    EXPECT_TRUE(table.IsDeleted());
    EXPECT_FALSE(table.IsOpen());
    EXPECT_FALSE(table.OpenedForCall());

    // With two records, 1 and 2 are the valid numbers. A refusal keeps the position at 2 and sends
    // one message; clearing the list in each round makes the comparison exact.
    for (const std::int32_t recNo : {0, 3, -1}) {
        messages.clear();
        EXPECT_FALSE(table.GoTo(recNo)) << recNo;
        EXPECT_EQ(table.RecNo(), 2);
        EXPECT_EQ(messages, std::vector<std::string>{Cp("Číslo záznamu je mimo rozsah!")});
    }
    EXPECT_FALSE(table.IsOpen());
}

TEST_F(RecordsTest, DeletionMarkReachesTheFileWithPost) {
    Bind({Record(kFields, {"a", "1"})});
    ASSERT_TRUE(table.GoTo(1));
    const std::string before = Bytes("T.DBF");
    // SetDeleted changes only the record in memory. Post writes the whole record, whose first byte
    // is the mark, and taking the mark off again needs the same two steps.
    table.SetDeleted(true);
    EXPECT_TRUE(table.IsDeleted());
    EXPECT_EQ(Bytes("T.DBF"), before);
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(RecordOnDisk(1), Record(kFields, {"a", "1"}, true));
    table.SetDeleted(false);
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(RecordOnDisk(1), Record(kFields, {"a", "1"}));
}

TEST_F(RecordsTest, DeletionMarkReachesTheIndexEntry) {
    // The index file has to be there before Bind, which calls Init with false: Init then takes up
    // an index it finds but does not make one.
    WriteBytes(folder.Host("T.idx"), IndexImage("NAZEV"));
    Bind({});
    ASSERT_TRUE(table.HasIndex());
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("NAZEV", "abc");
    table.SetDeleted(true);
    ASSERT_TRUE(table.Post());
    // The entry is the deletion mark followed by NAZEV padded to 5 characters. One record gives
    // one entry: no blank key from the append may remain beside it.
    EXPECT_EQ(Bytes("T.idx"), IndexImage("NAZEV", {"*abc  "}));
}

TEST_F(RecordsTest, PostWritesRecordAndStampedHeaderAndLeavesAClosedTableClosed) {
    // The stored count disagrees with the file; the next header write mends it.
    std::string image = TableImage(0x03, kFields, {Record(kFields, {"a", "1"})});
    PutLe(image, 4, 7, 4);
    WriteBytes(folder.Host("T.DBF"), image);
    ASSERT_TRUE(table.Init(folder.Win("T.DBF"), false));
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("NAZEV", "nove");
    // 12.125 is exact in binary, so this is a true tie. The expected 12.13 means that the half is
    // rounded up; rounding to even would give 12.12. The number is aligned to the right in its 6
    // characters.
    table.SetFieldFloat("CENA", 12.125L);
    ASSERT_TRUE(table.Post());
    EXPECT_FALSE(table.IsOpen());
    EXPECT_FALSE(table.OpenedForCall());
    const std::string bytes = Bytes("T.DBF");
    // One record found in the file and one appended make 2; the wrong 7 in the header plays no
    // part.
    EXPECT_EQ(GetLe32(bytes, 4), 2);
    ExpectStampedToday(bytes);
    EXPECT_EQ(RecordOnDisk(2), " nove  12.13");
    // Posting twice writes the same record twice.
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(Bytes("T.DBF"), bytes);
}

TEST_F(RecordsTest, PostWithoutACurrentRecordWritesNothing) {
    Bind({Record(kFields, {"a", "1"})});
    const std::string before = Bytes("T.DBF");
    // BlankRecord prepares the buffer without choosing a record, so there is text to write but no
    // place for it. Post and WriteRecord each have to refuse on their own, and WriteRecord is
    // tried on a table that is already open.
    table.BlankRecord();
    table.SetFieldStr("NAZEV", "x");
    EXPECT_FALSE(table.Post());
    ASSERT_TRUE(table.Open());
    EXPECT_FALSE(table.WriteRecord());
    EXPECT_EQ(Bytes("T.DBF"), before);
}

TEST_F(RecordsTest, RecordCountFollowsTheFileAndLeavesAClosedTableClosed) {
    Bind({Record(kFields, {"a", "1"})});
    EXPECT_EQ(table.RecordCount(), 1);
    // Another program appends a record and a partial one meanwhile.
    std::string bytes = Bytes("T.DBF");
    bytes.pop_back();
    // After the header come 12 + 12 + 3 = 27 bytes, and 27 / 12 gives 2. The table was bound
    // before this change, so the count has to be taken from the file at the time of the call and
    // not remembered from Init.
    WriteBytes(folder.Host("T.DBF"), bytes + Record(kFields, {"b", "2"}) + "par");
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_FALSE(table.IsOpen());
}

TEST_F(RecordsTest, ReadOnlyTableRefusesEveryWrite) {
    // A memo table without its memo file opens read-only.
    path = MakeTable("T.DBF", 0x83, kFields, {Record(kFields, {"a", "1"})});
    // The version byte 0x83 alone asks for the memo file, as kFields has no memo field. Reading
    // still works, so GoTo succeeds where AppendBlank and Post fail, and the failed calls leave
    // the table closed.
    ASSERT_TRUE(table.Init(path, false));
    const std::string before = Bytes("T.DBF");
    // The table's words, then why: the file that could not be opened for writing.
    const std::string readOnly = Cp("Data pouze pro čtení! (otevření pro zápis T.dbt: ");
    const platform::Result appended = table.AppendBlank();
    EXPECT_FALSE(appended);
    EXPECT_EQ(appended.Reason().rfind(readOnly, 0), 0u) << appended.Reason();
    EXPECT_FALSE(table.IsOpen());
    ASSERT_TRUE(table.GoTo(1));
    const platform::Result posted = table.Post();
    EXPECT_FALSE(posted);
    EXPECT_EQ(posted.Reason().rfind(readOnly, 0), 0u) << posted.Reason();
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(Bytes("T.DBF"), before);
}

TEST_F(RecordsTest, ZapEmptiesDataAndMemoAndLeavesTheIndex) {
    const std::vector<FieldSpec> fields = {{"NAZEV", 'C', 5}, {"POZN", 'M', 10}};
    WriteBytes(folder.Host("Z.DBF"), TableImage(0x83, fields, {Record(fields, {"a", "2"})}));
    // The header names block 3 as the next free one, after two blocks of 512 bytes. Zap has to
    // leave exactly a fresh header with next block 1, so neither the old blocks nor the text at
    // byte 100 may survive.
    std::string memo = MemoHeaderBlock(3) + std::string(1024, 'm');
    memo.replace(100, 5, "stare");  // bytes past the block number
    WriteBytes(folder.Host("Z.DBT"), memo);
    const std::string index = IndexImage("NAZEV", {" a    ", " b    "});
    WriteBytes(folder.Host("Z.idx"), index);
    ASSERT_TRUE(table.Init(folder.Win("Z.DBF"), false));
    ASSERT_TRUE(table.Open());

    // Zap needs exclusive access, yet the table was open and shared, so afterwards it has to be
    // open with mode 64 again. The index keeps its two entries although no record is left.
    ASSERT_TRUE(table.Zap());
    EXPECT_TRUE(table.IsOpen());
    EXPECT_EQ(table.OpenMode(), 64);
    EXPECT_EQ(table.Header().RecordCount(), 0);
    const std::string data = ReadBytes(folder.Host("Z.DBF"));
    ASSERT_EQ(data.size(), 32 + 32 * fields.size() + 1);
    EXPECT_EQ(GetLe32(data, 4), 0);
    ExpectStampedToday(data);
    EXPECT_EQ(ReadBytes(folder.Host("Z.DBT")), MemoHeaderBlock(1));
    EXPECT_EQ(ReadBytes(folder.Host("Z.idx")), index);
    // Shared again: another handle may open the table beside us.
    platform::File other;
    EXPECT_TRUE(other.Open(table.FileName(), platform::Access::Read, platform::Share::DenyNone));
}

TEST_F(RecordsTest, NoCurrentRecordAfterZapOrANewBinding) {
    Bind({Record(kFields, {"a", "1"}), Record(kFields, {"b", "2"})});
    ASSERT_TRUE(table.GoTo(2));
    // If position 2 were kept, Post would write a record behind the bare header. The size of 97
    // bytes shows that nothing was written.
    ASSERT_TRUE(table.Zap());
    EXPECT_FALSE(table.Post());
    EXPECT_EQ(Bytes("T.DBF").size(), HeaderLength());

    Bind({Record(kFields, {"c", "3"})});
    // Record 1 of T.DBF is in the buffer when the table is bound to U.DBF, which has a record 1 as
    // well. Init has to drop the position, or Post would write c over d in the other table.
    ASSERT_TRUE(table.GoTo(1));
    const std::string other = MakeTable("U.DBF", 0x03, kFields, {Record(kFields, {"d", "4"})});
    ASSERT_TRUE(table.Init(other, false));
    EXPECT_FALSE(table.Post());
    EXPECT_EQ(Bytes("U.DBF").substr(HeaderLength()), Record(kFields, {"d", "4"}) + "\x1A");
}

TEST_F(RecordsTest, ZapOnAClosedTableLeavesItClosed) {
    Bind({Record(kFields, {"a", "1"})});
    ASSERT_TRUE(table.Zap());
    EXPECT_FALSE(table.IsOpen());
    // Only the header is left. Zap writes no end byte; the next append brings it.
    EXPECT_EQ(Bytes("T.DBF").size(), HeaderLength());
}

// Only the record count and the date of the header change with a write; the rest,
// the code page mark at byte 29 among them, stays as the table was made.
TEST_F(RecordsTest, EveryWriteKeepsTheRestOfTheHeader) {
    const std::vector<FieldSpec> fields = {{"NAZEV", 'C', 5}, {"POZN", 'M', 10}};
    std::string image = TableImage(0x83, fields, {Record(fields, {"a"})});
    // These bytes get values that differ from one another and are not zero, from 0xAC at 12 to
    // 0xBF at 31, so a write that rebuilt the header instead of keeping it would show.
    for (std::size_t i = 12; i < 32; ++i) image[i] = static_cast<char>(0xA0 + i);
    image[29] = static_cast<char>(0xC8);
    WriteBytes(folder.Host("H.DBF"), image);
    WriteBytes(folder.Host("H.DBT"), MemoHeaderBlock(1));
    WriteBytes(folder.Host("H.idx"), IndexImage("NAZEV"));
    // Version byte, header and record lengths, bytes 12 to 31.
    auto kept = [](const std::string& bytes) { return bytes.substr(0, 1) + bytes.substr(8, 24); };
    ASSERT_TRUE(table.Init(folder.Win("H.DBF"), false));

    // The steps run in this order on the same files, each on what the one before left behind. An
    // ASSERT_TRUE inside a step ends only that step, and the header is compared afterwards all the
    // same.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"append", [&] { EXPECT_TRUE(table.AppendBlank()); }},
        {"post", [&] {
             table.SetFieldStr("NAZEV", Cp("čtyři"));
             table.SetFieldStr("POZN", Cp("poznámka"));
             ASSERT_TRUE(table.Post());
         }},
        {"reindex", [&] { ASSERT_TRUE(table.Reindex()); }},
        {"zap", [&] { ASSERT_TRUE(table.Zap()); }},
        {"append and post after zap", [&] {
             EXPECT_TRUE(table.AppendBlank());
             table.SetFieldStr("NAZEV", "b");
             ASSERT_TRUE(table.Post());
         }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // The comparison leaves out bytes 1 to 3, the date, and 4 to 7, the record count, which
        // are the ones a write may change.
        EXPECT_EQ(kept(Bytes("H.DBF")), kept(image)) << what;
    }
}

TEST_F(RecordsTest, ZapNeedsExclusiveAccess) {
    Bind({Record(kFields, {"a", "1"})});
    const std::string before = Bytes("T.DBF");
    platform::File other;
    // Even a handle that only reads and denies nothing stands in the way of the exclusive opening.
    // The refusal comes before the file is touched, so its bytes stay the same.
    ASSERT_TRUE(other.Open(path, platform::Access::Read, platform::Share::DenyNone));
    const platform::Result zapped = table.Zap();
    EXPECT_FALSE(zapped);
    // The table's words, then the opening that exclusive access needed.
    EXPECT_EQ(zapped.Reason().rfind(Cp("Tato transakce vyžaduje výhradní přístup! ("), 0), 0u) << zapped.Reason();
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(Bytes("T.DBF"), before);
}

TEST_F(RecordsTest, ZapOnReadOnlyDataNamesTheFileThatCouldNotBeOpenedForWriting) {
    Bind({Record(kFields, {"a", "1"})}, 0x83);  // memo file missing: read-only
    const std::string before = Bytes("T.DBF");
    const platform::Result zapped = table.Zap();
    EXPECT_FALSE(zapped);
    // Not the write that a read-only handle refuses, but why there is no other.
    EXPECT_EQ(zapped.Reason().rfind(Cp("otevření pro zápis T.dbt: "), 0), 0u) << zapped.Reason();
    EXPECT_FALSE(zapped.What().empty());
    EXPECT_FALSE(table.IsOpen());
    // The switch to exclusive access must be undone on failure as well, so the table is back in
    // the shared mode.
    EXPECT_EQ(table.OpenMode(), 64);
    EXPECT_EQ(Bytes("T.DBF"), before);
}

// A write that really fails: a table grown to where the next record would pass the
// format's 32-bit offsets, or a write past a size limit (as a full disk refuses it).
TEST_F(RecordsTest, FailedAppendLeavesNoCurrentRecordSoPostWritesNothing) {
    // For the 2 GiB case the file is grown to whole records: (2147483647 - 97) / 12 gives
    // 178956962 of them, which end at offset 2147483641. The next 12 bytes would end at
    // 2147483653, past the largest offset.
    struct Case {
        const char* what;
        bool sizeLimit;
    } cases[] = {{"file size limit", true}, {"past 2 GiB", false}};
    for (const auto& c : cases) {
        dbTable t;
        const std::string name = c.sizeLimit ? "L.DBF" : "G.DBF";
        WriteBytes(folder.Host(name), TableImage(0x03, kFields, {Record(kFields, {"a", "1"})}));
        ASSERT_TRUE(t.Init(folder.Win(name), false)) << c.what;
        ASSERT_TRUE(t.Open());
        EXPECT_TRUE(t.AppendBlank());
        t.SetFieldStr("NAZEV", "druhy");
        ASSERT_TRUE(t.Post());
        ASSERT_EQ(t.RecNo(), 2);

        // Whole records up to where the next one would pass the largest 32-bit offset.
        const std::uintmax_t grown =
            HeaderLength() + (2147483647u - HeaderLength()) / kRecordLength * static_cast<std::uintmax_t>(kRecordLength);
        // Kept in an optional so that the failure exists only in one of the cases and can be
        // lifted with reset before the table is closed and the file is read again.
        std::optional<platform::faults::ScopedWriteFailure> limit;
        if (c.sizeLimit) {
            platform::faults::WriteFailure failure;
            // The limit is the present size of 97 + 2 * 12 + 1 = 122 bytes. The third record would
            // start at 121, over the end byte, and run past the limit.
            failure.sizeLimit = static_cast<std::int64_t>(std::filesystem::file_size(folder.Host(name)));
            limit.emplace(failure);
        } else {
            // Sparse: the records after the second are a hole of zero bytes.
            std::filesystem::resize_file(folder.Host(name), grown);
        }
        // Just the header and two records are read, 121 bytes, because the grown file is nearly 2
        // GiB long.
        const std::string prefixBefore = ReadPrefix(folder.Host(name), HeaderLength() + 2u * kRecordLength);
        const auto sizeBefore = std::filesystem::file_size(folder.Host(name));

        const platform::Result appended = t.AppendBlank();
        EXPECT_FALSE(appended) << c.what;
        // The reason names the step and the file, and for the format's own limit that limit.
        EXPECT_EQ(appended.Reason().rfind(Cp("přidání záznamu do ") + name + ": ", 0), 0u) << appended.Reason();
        if (!c.sizeLimit) {
            EXPECT_EQ(appended.What(), Cp("soubor by přesáhl největší velikost, kterou jeho formát dovoluje "
                                          "(2147483647 bajtů)"));
        }
        // The failed append has to give up the position. Were it still 2, the Post below would
        // write treti over record 2.
        EXPECT_EQ(t.RecNo(), 0) << c.what;
        t.SetFieldStr("NAZEV", "treti");
        EXPECT_FALSE(t.Post()) << c.what;

        limit.reset();
        EXPECT_TRUE(t.Close());
        const std::string prefixAfter = ReadPrefix(folder.Host(name), HeaderLength() + 2u * kRecordLength);
        // Record 2 is still the one posted, never overwritten by the third.
        EXPECT_EQ(prefixAfter.substr(HeaderLength() + kRecordLength), Record(kFields, {"druhy"})) << c.what;
        // Only the format limit is held to an unchanged prefix and size. For the size limit the
        // test asks no more than that record 2 is intact.
        if (!c.sizeLimit) {
            EXPECT_EQ(prefixAfter, prefixBefore);
            EXPECT_EQ(std::filesystem::file_size(folder.Host(name)), sizeBefore);
        }
        std::filesystem::remove(folder.Host(name));
    }
}

TEST_F(RecordsTest, ScrambledRecordsOnDiskReadBackPlain) {
    // The key has to be in the settings before the first record is written. The whole record is
    // encoded, its deletion mark included, as the comparison with the encoded plain record shows.
    table.Settings().ScrambleKey = "KLIC";
    Bind({});
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("NAZEV", "tajne");
    ASSERT_TRUE(table.Post());
    const std::string plain = Record(kFields, {"tajne"});
    EXPECT_EQ(RecordOnDisk(1), EncodeText(plain, "KLIC"));
    // Blanking the buffer first makes sure that the text compared below was read from the file and
    // decoded, and is not left over from the Post.
    table.BlankRecord();
    ASSERT_TRUE(table.GoTo(1));
    EXPECT_EQ(std::string(table.RecordBuffer().data(), plain.size()), plain);
}

// The caller must not notice the reopening: a table that was open is open after the work, and a
// closed one is closed again after RecordCount.
TEST_F(RecordsTest, NetworkModeReopensAroundTheWork) {
    table.Settings().NetworkMode = true;
    Bind({});
    ASSERT_TRUE(table.Open());
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("NAZEV", "sit");
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_TRUE(table.IsOpen());
    EXPECT_TRUE(table.Close());
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(RecordOnDisk(1), Record(kFields, {"sit"}));
}

TEST_F(RecordsTest, GoToDrivesTheProgressIndicatorOnAnOpenTable) {
    std::vector<int> shown;
    table.Settings().ProgressIndicator = [&](int percent) { shown.push_back(percent); };
    Bind({Record(kFields, {"a"}), Record(kFields, {"b"}), Record(kFields, {"c"})});
    table.SetShowProgress(true);
    ASSERT_TRUE(table.Open());
    // With 3 records the shown values are rounded percentages: 1 / 3 gives 33, 2 / 3 gives 67 and
    // 3 / 3 gives 100. The repeated 1 shows nothing new, so four calls produce three values.
    for (int n : {1, 1, 2, 3}) EXPECT_TRUE(table.GoTo(n)) << n;
    // Closing sends the final 0. It also has to happen here because the indicator refers to the
    // local vector, which is gone before the table of the fixture is destroyed.
    EXPECT_TRUE(table.Close());
    EXPECT_EQ(shown, (std::vector<int>{33, 67, 100, 0}));
}

TEST_F(RecordsTest, WaitingMemoTextsAreWrittenLastSetFirst) {
    const std::vector<FieldSpec> fields = {{"PRVNI", 'M', 10}, {"DRUHA", 'M', 10}};
    WriteBytes(folder.Host("M.DBF"), TableImage(0x83, fields));
    WriteBytes(folder.Host("M.DBT"), MemoHeaderBlock(1));
    ASSERT_TRUE(table.Init(folder.Win("M.DBF"), false));
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("PRVNI", "jedna");
    table.SetFieldStr("DRUHA", "dva");
    ASSERT_TRUE(table.Post());
    EXPECT_TRUE(table.MemoTexts().empty());
    // DRUHA was set last and is written first, so it gets block 2 and PRVNI block 3. The field
    // itself holds the block number, aligned to the right in 10 characters, while GetFieldStr
    // follows it to the text.
    EXPECT_EQ(table.GetFieldRaw(2), "         2");
    EXPECT_EQ(table.GetFieldRaw(1), "         3");
    EXPECT_EQ(table.GetFieldStr(1), "jedna");
    EXPECT_EQ(table.GetFieldStr(2), "dva");
}

// Each file of a table that would grow past the largest offset its format allows
// fails with a reason that names the step, the file and the limit, and keeps its
// bytes. The limit is lowered for the test instead of making files of 2 GiB.
TEST_F(RecordsTest, GrowingPastTheFormatLimitFailsNamingTheFileAndTheLimit) {
    const std::vector<FieldSpec> fields = {{"NAZEV", 'C', 5}, {"POZN", 'M', 10}};
    enum class Step { Append, MemoPost, Reindex };
    // The limits sit just below what each step needs. The data file has 97 + 16 = 113 bytes before
    // its end byte; a second record ends at 129, and the end byte behind it makes 130. The memo
    // text starts at block 1, byte 512, and its 4 characters end at 516, past 515.
    struct Case {
        const char* what;
        Step step;
        std::int64_t limit;
        const char* file;    // whose bytes stay as they were
        const char* reason;  // before the limit's own words
    } cases[] = {
        {"data file", Step::Append, 129, "L.DBF", "přidání záznamu do L.DBF: "},
        {"memo file", Step::MemoPost, 515, "L.DBT", "zápis memo textu do L.dbt: "},
        {"index file", Step::Reindex, 121, "L.idx", "obnova indexu L.idx: "},
    };
    for (const Case& c : cases) {
        WriteBytes(folder.Host("L.DBF"), TableImage(0x83, fields, {Record(fields, {"a"})}));
        WriteBytes(folder.Host("L.DBT"), MemoHeaderBlock(1));
        WriteBytes(folder.Host("L.idx"), IndexImage("NAZEV", {" a    "}));
        dbTable t;
        ASSERT_TRUE(t.Init(folder.Win("L.DBF"), false)) << c.what;
        const std::string before = Bytes(c.file);
        // Set after Init, so binding is not affected and only the step under test meets the
        // lowered limit.
        t.SetLargestOffset(c.limit);
        platform::Result failed;
        if (c.step == Step::Reindex) {
            failed = t.Reindex();
        } else {
            ASSERT_TRUE(t.Open()) << c.what;
            failed = t.AppendBlank();
            if (c.step == Step::MemoPost) {
                // Under the limit of 515 the append still fits, since the data file needs 130
                // bytes. It has to succeed so that the failure below can only come from the memo
                // text.
                ASSERT_TRUE(failed) << c.what << ": " << failed.Reason();
                t.SetFieldStr("POZN", "text");
                failed = t.Post();
            }
            EXPECT_TRUE(t.Close()) << c.what;
        }
        EXPECT_FALSE(failed) << c.what;
        // The whole reason is compared, not just its beginning, because the limit's words come
        // from the table and not from the system. They state the lowered value.
        EXPECT_EQ(failed.Reason(), Cp(c.reason) +
                                       Cp("soubor by přesáhl největší velikost, kterou jeho formát dovoluje (") +
                                       std::to_string(c.limit) + Cp(" bajtů)"))
            << c.what;
        if (c.step != Step::Reindex) {
            EXPECT_EQ(Bytes(c.file), before) << c.what;
        }
    }
}

}  // namespace
