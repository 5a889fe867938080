// Memo fields: where WriteMemo puts texts in the .DBT file, byte for byte, how
// ReadMemo finds their ends, and what an independent reader makes of them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "TableTest.h"
#include "tests/common/Witness.h"

using namespace dbftest;

namespace {

// The end bytes stand right behind a text, so a memo of n characters takes n + 2 bytes. The
// expected sizes and the limits 509, 510 and 511 below all come from those two bytes.
const std::string kEnd = "\x1A\x1A";
const std::vector<FieldSpec> kMemoFields = {{"NAZEV", 'C', 10}, {"POZN", 'M', 10}, {"TEXT", 'M', 10}};
// Field numbers count from 1 in the order of kMemoFields, so a change of that order must be
// carried over here.
constexpr int kPozn = 2;
constexpr int kText = 3;
// Header length of a table with kMemoFields: 32 + 3 * 32 + 1.
constexpr std::size_t kRecordsStart = 129;
// One byte ahead of the fields plus 3 * 10. POZN therefore starts at offset 11 of a record and
// TEXT at 21.
constexpr std::size_t kMemoRecordLength = 31;

// Gives a test a fresh ADRESY table with its memo file, then two views of the result: the raw
// bytes of both files, and the text as a second dbTable reads it. A test calls Make first, as the
// bindings need both files. Its texts reach the memo file at Post, which also puts the block
// number into the record, so the checks on disk come after Post.
class MemoTest : public TableTest {
protected:
    void Make(const std::string& memoBytes, const std::vector<std::string>& records = {}) {
        MakeTable("ADRESY.DBF", 0x83, kMemoFields, records);
        WriteBytes(folder.Host("ADRESY.DBT"), memoBytes);
    }
    std::string DataPath() const { return folder.Win("ADRESY.DBF"); }
    std::string Memo() const { return Bytes("ADRESY.DBT"); }
    // The bytes of a field of record n in the data file.
    std::string FieldOnDisk(int recNo, std::size_t offsetInRecord, std::size_t length) const {
        // Records are numbered from 1. For POZN of record 2 the substring starts at 129 + 1 * 31 +
        // 11 = 171.
        return Bytes("ADRESY.DBF")
            .substr(kRecordsStart + static_cast<std::size_t>(recNo - 1) * kMemoRecordLength + offsetInRecord, length);
    }
    std::string PoznOnDisk(int recNo) const { return FieldOnDisk(recNo, 11, 10); }

    // Binds and opens the table, as the converters do.
    void OpenTable(dbTable& table) {
        // A failed ASSERT here leaves just this helper; the calling test runs on with a table that
        // is not open.
        ASSERT_TRUE(table.Init(DataPath(), false));
        ASSERT_TRUE(table.Open());
    }
    // Appends a record whose POZN gets the text, and posts it.
    void AppendWithMemo(dbTable& table, const std::string& text) {
        EXPECT_TRUE(table.AppendBlank());
        table.SetFieldStr("POZN", text);
        ASSERT_TRUE(table.Post());
    }
    // The memo of a record as a fresh binding reads it back from the files.
    std::string ReadBack(int recNo, int fieldNo = kPozn, const std::string& scrambleKey = "") {
        // A second dbTable has no waiting texts of the first, so what it returns must have come
        // through the files. Some tests call this while their own table is still open.
        dbTable table;
        table.Settings().ScrambleKey = scrambleKey;
        EXPECT_TRUE(table.Init(DataPath(), false));
        EXPECT_TRUE(table.GoTo(recNo));
        return table.GetFieldStr(fieldNo);
    }
};

std::string Zeros(std::size_t n) { return std::string(n, '\0'); }

// The expected places here and below fit one rule: file length / 512, rounded down, plus 1. A lone
// header block gives 512 / 512 + 1 = 2, so block 1 is skipped although the header names it. After
// the first memo the length is 1126, and 1126 / 512 + 1 = 3.
TEST_F(MemoTest, FirstMemosAfterTheHeaderBlockGoToBlocksTwoAndThree) {
    Make(MemoHeaderBlock(1));
    dbTable table;
    OpenTable(table);

    AppendWithMemo(table, std::string(100, 'a'));
    std::string memo = Memo();
    ASSERT_EQ(memo.size(), 1126u);
    EXPECT_EQ(GetLe32(memo, 0), 3);
    // The skipped block 1 is filled with zeros and closed with end bytes in its last two places,
    // 1022 and 1023.
    EXPECT_EQ(memo.substr(512, 510), Zeros(510));
    EXPECT_EQ(memo.substr(1022, 2), kEnd);
    EXPECT_EQ(memo.substr(1024), std::string(100, 'a') + kEnd);
    // The field holds the block number as text, right-aligned in its ten characters. GetFieldRaw
    // shows this number, GetFieldStr the memo behind it.
    EXPECT_EQ(table.GetFieldRaw(kPozn), "         2");
    EXPECT_EQ(PoznOnDisk(1), "         2");

    AppendWithMemo(table, std::string(100, 'b'));
    memo = Memo();
    ASSERT_EQ(memo.size(), 1536u + 102u);
    EXPECT_EQ(GetLe32(memo, 0), 4);
    // The gap up to block 3 is filled the same way: 1536 - 1126 = 410 bytes, that is 408 zeros and
    // the end pair.
    EXPECT_EQ(memo.substr(1126, 408), Zeros(408));
    EXPECT_EQ(memo.substr(1534, 2), kEnd);
    EXPECT_EQ(memo.substr(1536), std::string(100, 'b') + kEnd);
    EXPECT_EQ(PoznOnDisk(2), "         3");
    ASSERT_TRUE(table.Close());

    EXPECT_EQ(ReadBack(1), std::string(100, 'a'));
    EXPECT_EQ(ReadBack(2), std::string(100, 'b'));
}

TEST_F(MemoTest, EmptyMemoFileGetsItsFirstMemoInBlockOne) {
    // With length 0 the rule gives block 1. Block 0 then has to be made up as a header: four bytes
    // for the next free number, 506 zeros and the end pair.
    Make("");
    dbTable table;
    OpenTable(table);
    AppendWithMemo(table, "kratky text");

    const std::string memo = Memo();
    ASSERT_EQ(memo.size(), 512u + 13u);
    EXPECT_EQ(GetLe32(memo, 0), 2);
    EXPECT_EQ(memo.substr(4, 506), Zeros(506));
    EXPECT_EQ(memo.substr(510, 2), kEnd);
    EXPECT_EQ(memo.substr(512), "kratky text" + kEnd);
    EXPECT_EQ(PoznOnDisk(1), "         1");
}

// The number written into the header names the block that the next new place gets.
TEST_F(MemoTest, NextFreeBlockFollowsTheLengthOfTheText) {
    struct Case {
        std::size_t length;
        std::int32_t nextFree;
    };
    // The cases sit on both sides of a block's edge. 509 characters end at 1024 + 511 = 1535,
    // still inside block 2, so block 3 is next. 510 end at 1536 exactly, and 1536 / 512 + 1 = 4: a
    // text that just fills its block leaves the following one as filling.
    for (const Case& c : {Case{1, 3}, Case{509, 3}, Case{510, 4}, Case{511, 4}, Case{600, 4}, Case{1022, 5}, Case{1023, 5}}) {
        SCOPED_TRACE(c.length);
        Make(MemoHeaderBlock(1));
        std::string text;
        // A running alphabet instead of one repeated letter, so that a lost or shifted piece of a
        // long text shows up in the comparison.
        for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
        {
            dbTable table;
            OpenTable(table);
            AppendWithMemo(table, text);
            const std::string memo = Memo();
            EXPECT_EQ(memo.size(), 1024 + c.length + 2);
            EXPECT_EQ(memo.substr(1024), text + kEnd);
            EXPECT_EQ(GetLe32(memo, 0), c.nextFree);

            AppendWithMemo(table, "next");
            // Nine spaces and one digit make up the ten characters, which holds as long as the
            // expected numbers stay below 10.
            EXPECT_EQ(PoznOnDisk(2), std::string(9, ' ') + std::to_string(c.nextFree));
            EXPECT_EQ(Memo().substr(static_cast<std::size_t>(c.nextFree) * 512), "next" + kEnd);
        }
        EXPECT_EQ(ReadBack(1), text);
        EXPECT_EQ(ReadBack(2), "next");
    }
}

TEST_F(MemoTest, ShortTextIsRewrittenInPlaceLongTextMovesToANewPlace) {
    Make(MemoHeaderBlock(1));
    dbTable table;
    OpenTable(table);
    AppendWithMemo(table, std::string(100, 'a'));
    const std::string before = Memo();

    ASSERT_TRUE(table.GoTo(1));
    table.SetFieldStr("POZN", std::string(20, 'c'));
    ASSERT_TRUE(table.Post());
    std::string memo = Memo();
    // The new text and its end pair cover the first 22 of the 102 old bytes. The file is not
    // shortened: 78 letters and the old end pair remain.
    ASSERT_EQ(memo.size(), before.size());
    EXPECT_EQ(memo.substr(0, 1024), before.substr(0, 1024)) << "header and first block unchanged";
    // The rest of the old memo stays behind the new end bytes.
    EXPECT_EQ(memo.substr(1024), std::string(20, 'c') + kEnd + std::string(78, 'a') + kEnd);
    EXPECT_EQ(PoznOnDisk(1), "         2");
    EXPECT_EQ(ReadBack(1), std::string(20, 'c'));

    // 510 characters still fit the block.
    ASSERT_TRUE(table.GoTo(1));
    // 510 + 2 bytes fill block 2 to its end, so the file grows from 1126 to 1536 bytes while the
    // field keeps its number.
    table.SetFieldStr("POZN", std::string(510, 'd'));
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(Memo().size(), 1536u);
    EXPECT_EQ(PoznOnDisk(1), "         2");
    // Writing in place leaves the header's number at 3, yet the next new place below is block 4.
    // The place thus follows the length of the file, not this number.
    EXPECT_EQ(GetLe32(Memo(), 0), 3);

    // Above 510 characters a text always goes to a new place.
    ASSERT_TRUE(table.GoTo(1));
    // 511 + 2 bytes no longer fit one block. The new place is 1536 / 512 + 1 = 4, at byte 2048;
    // the text ends at 2561, so the header then names 2561 / 512 + 1 = 6.
    table.SetFieldStr("POZN", std::string(511, 'e'));
    ASSERT_TRUE(table.Post());
    memo = Memo();
    EXPECT_EQ(PoznOnDisk(1), "         4");
    EXPECT_EQ(memo.substr(1024, 512), std::string(510, 'd') + kEnd) << "old memo left in place";
    EXPECT_EQ(memo.substr(2048), std::string(511, 'e') + kEnd);
    EXPECT_EQ(GetLe32(memo, 0), 6);
    EXPECT_EQ(ReadBack(1), std::string(511, 'e'));
}

TEST_F(MemoTest, OnlyTheLastTextSetForAFieldIsWritten) {
    Make(MemoHeaderBlock(1));
    dbTable table;
    OpenTable(table);
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("POZN", "first");
    table.SetFieldStr("POZN", "second");
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(Memo().substr(1024), "second" + kEnd);
    // Six characters and two end bytes behind the two blocks. Had "first" been written as well,
    // the file would be longer.
    EXPECT_EQ(Memo().size(), 1024u + 8u);
}

TEST_F(MemoTest, WaitingTextsAreWrittenFromTheLastSetToTheFirst) {
    Make(MemoHeaderBlock(1));
    dbTable table;
    OpenTable(table);
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("POZN", "set first");
    table.SetFieldStr("TEXT", "set second");
    ASSERT_TRUE(table.Post());
    // Offset 21 is TEXT, which was set last and so gets the lower block. Code that relies on the
    // order of memos in the file must count from the last set text.
    EXPECT_EQ(FieldOnDisk(1, 21, 10), "         2");
    EXPECT_EQ(PoznOnDisk(1), "         3");
    EXPECT_EQ(ReadBack(1, kPozn), "set first");
    EXPECT_EQ(ReadBack(1, kText), "set second");
}

TEST_F(MemoTest, BlankTextEmptiesTheFieldAndLeavesTheMemoFile) {
    // Spaces, tabs and line breaks alone count as blank, just like a text of no characters.
    for (const std::string& blank : {std::string(), std::string("   "), std::string(" \r\n\t \r\n")}) {
        SCOPED_TRACE(testing::PrintToString(blank));
        Make(MemoHeaderBlock(1));
        dbTable table;
        OpenTable(table);

        // A field without a memo stays blank.
        EXPECT_TRUE(table.AppendBlank());
        table.SetFieldStr("POZN", blank);
        ASSERT_TRUE(table.Post());
        EXPECT_EQ(Memo(), MemoHeaderBlock(1));
        EXPECT_EQ(PoznOnDisk(1), std::string(10, ' '));

        // A field with a memo loses it; the memo's bytes stay where they were.
        AppendWithMemo(table, "old text");
        const std::string withMemo = Memo();
        // Record 1 is the blank one from above, so the memo belongs to record 2.
        ASSERT_TRUE(table.GoTo(2));
        table.SetFieldStr("POZN", blank);
        ASSERT_TRUE(table.Post());
        EXPECT_EQ(Memo(), withMemo);
        EXPECT_EQ(PoznOnDisk(2), std::string(10, ' '));
        EXPECT_EQ(table.GetFieldStr(kPozn), "");
    }
}

TEST_F(MemoTest, WaitingTextIsReadBackAndDroppedByAppendBlank) {
    Make(MemoHeaderBlock(1));
    dbTable table;
    OpenTable(table);
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("POZN", "waiting");
    EXPECT_EQ(table.GetFieldStr(kPozn), "waiting");
    // Until Post the record itself knows nothing of the text: GetFieldStr answers from the waiting
    // text, while the raw field has no block number yet.
    EXPECT_EQ(table.GetFieldRaw(kPozn), std::string(10, ' '));

    // Moving on without Post loses the text for good: neither record gets a block number, and the
    // later Post has nothing to write into the memo file.
    EXPECT_TRUE(table.AppendBlank());
    EXPECT_EQ(table.GetFieldStr(kPozn), "");
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(Memo(), MemoHeaderBlock(1));
    EXPECT_EQ(PoznOnDisk(1), std::string(10, ' '));
    EXPECT_EQ(PoznOnDisk(2), std::string(10, ' '));
}

// Memo files written by hand: where a text ends, across blocks and at the file's end.
TEST_F(MemoTest, ReadMemoFindsTheEndOfATextAcrossBlocksAndAtTheEndOfTheFile) {
    struct Case {
        const char* name;
        std::string afterHeader;  // from block 1 on
        std::int32_t block;
        std::string expected;
    };
    // Exactly one block, so whatever follows it starts block 2. In the case that uses it the file
    // ends without an end pair, and the last block is cut at its first single end byte: "q" stays,
    // "r" goes.
    const std::string p512(512, 'p');
    // Some literals are split after \x1A because a hex escape takes in every hex digit that
    // follows; "\x1Acd" would not be the end byte and two letters.
    const std::vector<Case> cases = {
        {"end pair", "abc" + kEnd + "rest", 1, "abc"},
        {"single end byte belongs to the text", "ab\x1A" "cd" + kEnd, 1, "ab\x1A" "cd"},
        {"end pair across a block boundary", std::string(511, 'x') + "\x1A" + "\x1A" + "yy", 1, std::string(511, 'x')},
        {"text over three blocks", std::string(1200, 'm') + kEnd, 1, std::string(1200, 'm')},
        {"second memo", std::string(510, 'x') + kEnd + "two" + kEnd, 2, "two"},
        {"file ends: first end byte of the last block", p512 + "q\x1Ar\x1A", 1, p512 + "q"},
        {"file ends: earlier blocks keep their end bytes", "ab\x1A" + std::string(509, 'z') + "tail", 1,
         "ab\x1A" + std::string(509, 'z') + "tail"},
        {"file ends without end bytes", "plain", 1, "plain"},
        {"block at the end of the file", std::string(510, 'x') + kEnd, 2, ""},
        {"block beyond the end of the file", "abc" + kEnd, 9, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(MemoHeaderBlock(1) + c.afterHeader);
        dbTable table;
        // ReadMemo takes the block number as an argument, so the table needs no records and no
        // GoTo.
        ASSERT_TRUE(table.Init(DataPath(), false));
        // A closed table is opened for the call and closed again.
        EXPECT_EQ(table.ReadMemo(kPozn, c.block), c.expected);
        EXPECT_FALSE(table.IsOpen());
        // An open table must give the same text and stay open, since ReadMemo may close only what
        // it opened itself.
        ASSERT_TRUE(table.Open());
        EXPECT_EQ(table.ReadMemo(kPozn, c.block), c.expected);
        EXPECT_TRUE(table.IsOpen());
    }
}

TEST_F(MemoTest, MemoTextsAreScrambledBeforeTheirEndBytes) {
    Make(MemoHeaderBlock(1));
    {
        dbTable table;
        table.Settings().ScrambleKey = "ab";
        OpenTable(table);
        AppendWithMemo(table, "Hello");
    }
    // Position 1 takes the key's second character, position 2 the first, and so on.
    const std::string scrambled = {static_cast<char>(72 + 98), static_cast<char>(101 + 97), static_cast<char>(108 + 98),
                                   static_cast<char>(108 + 97), static_cast<char>(111 + 98)};
    // Each text byte is raised by its key byte, 'H' 72 + 'b' 98 = 170, while the end pair stays
    // plain 1A 1A.
    EXPECT_EQ(Memo().substr(1024), scrambled + kEnd);
    EXPECT_EQ(ReadBack(1, kPozn, "ab"), "Hello");
}

TEST_F(MemoTest, FieldNumberOutsideTheTableShowsTheFieldErrorAndWritesNothing) {
    Make(MemoHeaderBlock(1));
    dbTable table;
    Listen(table);
    OpenTable(table);
    EXPECT_TRUE(table.AppendBlank());
    // The numbers just outside both ends of the valid range 1 to 3.
    for (int fieldNo : {0, 4}) {
        messages.clear();
        // The result is true although nothing is written; the message is the sign of the wrong
        // number.
        EXPECT_TRUE(table.WriteMemo(fieldNo, 0, "text"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], table.FieldErrorText(""));
    }
    EXPECT_EQ(Memo(), MemoHeaderBlock(1));
}

// A memo file close to 2 GiB (sparse): a place beyond a signed 32-bit offset is
// refused and the record is not written.
TEST_F(MemoTest, PlaceBeyondThirtyTwoBitOffsetsIsRefused) {
    Make(MemoHeaderBlock(1));
    // The length is 2147483347, which lies in block 4194303. The next new place would be block
    // 4194304 at byte 2147483648, one past the largest signed 32-bit value.
    const std::uintmax_t nearLimit = 2147483647u - 300u;
    fs::resize_file(folder.Host("ADRESY.DBT"), nearLimit);
    dbTable table;
    OpenTable(table);
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("POZN", "too far");
    EXPECT_FALSE(table.Post());
    EXPECT_EQ(fs::file_size(folder.Host("ADRESY.DBT")), nearLimit);
    // The header still names block 1 and the length is the same, so the refusal comes before
    // anything is written or filled up. Reading four bytes avoids loading almost 2 GiB.
    EXPECT_EQ(GetLe32(ReadPrefix(folder.Host("ADRESY.DBT"), 4), 0), 1);

    // The last block below the limit, taken from the field, holds 511 bytes: a text
    // of 510 characters and its end bytes would pass the limit by one.
    ASSERT_TRUE(table.GoTo(1));
    // Putting the number straight into the field makes Post write in place. Block 4194303 starts
    // at 2147483136: with 512 bytes the end would be 2147483648, with 511 it is 2147483647 and
    // allowed.
    table.PutFieldText(kPozn, "4194303");
    table.SetFieldStr("POZN", std::string(510, 'w'));
    EXPECT_FALSE(table.Post());
    EXPECT_EQ(fs::file_size(folder.Host("ADRESY.DBT")), nearLimit);
    table.SetFieldStr("POZN", std::string(509, 'w'));
    EXPECT_TRUE(table.Post());
    EXPECT_EQ(fs::file_size(folder.Host("ADRESY.DBT")), 2147483647u);
}

// A memo field too short for the number of the memo's block: the memo would be
// lost behind a field of '*', so the record is not written and the memo file stays.
TEST_F(MemoTest, BlockNumberTooLongForItsFieldIsRefused) {
    const std::vector<FieldSpec> fields = {{"POZN", 'M', 1}};
    struct Case {
        std::size_t memoBlocks;  // size of the memo file in blocks
        bool posted;
    };
    // Eight blocks make the new place number 9, which fits the field of one character; nine blocks
    // make it 10, which does not.
    for (const Case c : {Case{8, true}, Case{9, false}}) {
        SCOPED_TRACE(c.memoBlocks);
        MakeTable("UZKE.DBF", 0x83, fields);
        const std::string memo = MemoHeaderBlock(1) + std::string((c.memoBlocks - 1) * 512, 'm');
        WriteBytes(folder.Host("UZKE.DBT"), memo);
        dbTable table;
        ASSERT_TRUE(table.Init(folder.Win("UZKE.DBF"), false));
        EXPECT_TRUE(table.AppendBlank());
        table.SetFieldStr("POZN", "text");
        EXPECT_EQ(static_cast<bool>(table.Post()), c.posted);
        dbTable check;
        ASSERT_TRUE(check.Init(folder.Win("UZKE.DBF"), false));
        // Record 1 is there even when Post was refused, as AppendBlank had already added it; its
        // memo field is then still blank.
        ASSERT_TRUE(check.GoTo(1));
        EXPECT_EQ(check.GetFieldStr(1), c.posted ? "text" : "");
        if (!c.posted) {
            EXPECT_EQ(Bytes("UZKE.DBT"), memo);
        }
    }
}

// Debian's dbfread reads the memos of a version 0x83 table that dbTable wrote.
TEST_F(MemoTest, IndependentReaderSeesTheMemoTexts) {
    SKIP_WITHOUT_WITNESS("python3-dbfread");
    Make(MemoHeaderBlock(1));
    const std::string czech = Cp("Žluťoučký kůň úpěl ďábelské ódy");
    std::string longText;
    // The loop counts UTF-8 bytes. In code page 1250 each line is three bytes shorter, for its
    // three accented letters, so the length is checked again at the end. The final line break must
    // come back too: blanks at the end of a real text are kept.
    for (int line = 1; longText.size() < 1500; ++line) longText += "Řádek " + std::to_string(line) + " poznámky\r\n";
    longText = platform::Cp1250FromUtf8(longText);
    {
        dbTable table;
        OpenTable(table);
        EXPECT_TRUE(table.AppendBlank());
        table.SetFieldStr("NAZEV", "prvni");
        table.SetFieldStr("POZN", czech);
        table.SetFieldStr("TEXT", longText);
        ASSERT_TRUE(table.Post());
        // POZN is left unset in this record, so the reader should return None for it, printed as
        // '-'.
        EXPECT_TRUE(table.AppendBlank());
        table.SetFieldStr("NAZEV", "druhy");
        table.SetFieldStr("TEXT", "jen text");
        ASSERT_TRUE(table.Post());
    }
    // The texts are printed in hexadecimal, so that neither the line breaks in the long memo nor
    // the encoding of the output can disturb the comparison.
    const char* script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], encoding='cp1250', load=True)\n"
        "print(t.header.dbversion)\n"
        "for r in t.records:\n"
        "    for k in ('NAZEV', 'POZN', 'TEXT'):\n"
        "        v = r[k]\n"
        "        print(k, '-' if v is None else v.encode('cp1250').hex())\n";
    const auto result = RunCommand({"/usr/bin/python3", "-c", script, testutil::Utf8(folder.Host("ADRESY.DBF"))});
    ASSERT_EQ(result.exitCode, 0) << result.output;

    auto hex = [](const std::string& bytes) {
        std::ostringstream out;
        // The bytes must be unsigned: a Czech letter above 127 could otherwise give a negative
        // index. Two lowercase digits per byte match what Python's hex() prints.
        for (unsigned char c : bytes) out << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
        return out.str();
    };
    // 131 is 0x83, the version byte that Make gave the table.
    const std::string expected = "131\n"
                                 "NAZEV " + hex("prvni") + "\nPOZN " + hex(czech) + "\nTEXT " + hex(longText) + "\n"
                                 "NAZEV " + hex("druhy") + "\nPOZN -\nTEXT " + hex("jen text") + "\n";
    EXPECT_EQ(result.output, expected);
    EXPECT_GT(longText.size(), 1024u) << "the long memo spans several blocks";
}

} // namespace
