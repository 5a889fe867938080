// The table's own index file: the key taken from its expression, the entries that
// GoTo and Post keep, and the rebuilding of missing or all entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableProbe.h"
#include "TableTest.h"
#include "platform/File.h"

using namespace dbftest;

namespace {

// NAZEV and DATUM must stay first and adjacent: KeyOf takes an entry straight from the start of a
// record, which works only while the key fields directly follow the deletion mark. With the mark
// at byte 0, NAZEV starts at 1, DATUM at 11 and CENA at 19.
const std::vector<FieldSpec> kIndexedFields = {
    {"NAZEV", 'C', 10}, {"DATUM", 'D', 8}, {"CENA", 'N', 6, 2}, {"POZN", 'M', 10}, {"AKTIVNI", 'L', 1},
};
// Field numbers count from 1 and follow the order of kIndexedFields. The tests write POZN as a
// plain 4.
constexpr int kNazev = 1, kDatum = 2, kCena = 3;
// NAZEV and DATUM: 1 + 10 + 8.
constexpr std::size_t kE = 19;

// Each test writes EVIDENCE.DBF and usually EVIDENCE.idx as raw bytes, binds a dbTable to them and
// compares two copies of the index: Index() reads the file, InMemory() the image the table holds.
// The two may rightly differ, as after GoTo or after Reindex of an open table, so a test should
// say which one it means.
class IndexTest : public TableTest {
protected:
    void MakeTable(const std::vector<std::string>& records) {
        TableTest::MakeTable("EVIDENCE.DBF", 0x03, kIndexedFields, records);
    }
    // Takes the entries as they are, so a test can plant stale or meaningless ones and see which
    // of them get replaced.
    void MakeIndex(const std::string& keyExpr, const std::vector<std::string>& entries = {}) {
        WriteBytes(IndexHost(), IndexImage(keyExpr, entries));
    }
    fs::path IndexHost() const { return folder.Host("EVIDENCE.idx"); }
    std::string Index() const { return ReadBytes(IndexHost()); }
    std::string InMemory(const dbTable& table) const {
        return std::string(table.IndexData().begin(), table.IndexData().end());
    }
    // The header takes 121 bytes and the entries follow without gaps in record order, so the entry
    // of record 2 starts at 121 + 19 = 140. An index too short to reach the entry makes substr
    // throw or return fewer bytes.
    std::string Entry(const std::string& index, std::size_t recNo, std::size_t e = kE) const {
        return index.substr(121 + (recNo - 1) * e, e);
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with an unbound
    // table.
    void Bind(dbTable& table, bool createIndex = false) { ASSERT_TRUE(table.Init(folder.Win("EVIDENCE.DBF"), createIndex)); }

    static std::string Rec(const std::string& nazev, const std::string& datum, const std::string& cena = "",
                           bool deleted = false) {
        return Record(kIndexedFields, {nazev, datum, cena}, deleted);
    }
    // The entry a record of NAZEV and DATUM has.
    static std::string KeyOf(const std::string& nazev, const std::string& datum, bool deleted = false) {
        // Valid only for the key NAZEV,DATUM. Other keys need their expected entry written out.
        return Rec(nazev, datum, "", deleted).substr(0, kE);
    }
};

// The items are looked up among the fields of the bound table, so it must be bound first. An item
// that names no usable field is skipped without spoiling the rest. Each ParseKeyFields call
// replaces the key of the one before, which the cases with an empty result rely on.
TEST_F(IndexTest, KeyExpressionNamesCharacterDateAndNumericFields) {
    MakeTable({});
    MakeIndex("");
    dbTable table;
    Bind(table);
    struct Case {
        std::string expr;
        std::vector<int> fields;
    };
    const std::vector<Case> cases = {
        {"NAZEV,DATUM", {kNazev, kDatum}},
        {" nazev , Datum ,cena", {kNazev, kDatum, kCena}},
        {"X:NAZEV", {kNazev}},
        {"X: NAZEV", {}},        // the blank after the prefix stays and names no field
        {" X:NAZEV\t", {kNazev}},
        {"A:B:NAZEV", {}},       // only up to the first colon goes
        {"POZN,NAZEV,AKTIVNI", {kNazev}},  // memo and logical fields are left out
        {"NAZEV,", {kNazev}},
        {"NAZEV,,DATUM", {kNazev, kDatum}},
        {",", {}},
        {"", {}},
        {"NEZNAME,CENA", {kCena}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        table.ParseKeyFields(c.expr);
        // Only the first Count elements of FieldNos belong to the key.
        const std::vector<int> got(table.KeyFields().FieldNos.begin(), table.KeyFields().FieldNos.begin() + table.KeyFields().Count);
        EXPECT_EQ(got, c.fields);
    }

    // Beyond sixteen usable items the rest is ignored.
    std::string many;
    // Twenty items make 110 characters, below the limit of 120 tested next, so it is the limit on
    // items that cuts here. Odd positions are CENA, which makes the sixteenth item, at index 15, a
    // CENA.
    for (int i = 0; i < 20; ++i) many += i % 2 ? "CENA," : "NAZEV,";
    table.ParseKeyFields(many);
    ASSERT_EQ(table.KeyFields().Count, MaxKeyFields);
    EXPECT_EQ(table.KeyFields().FieldNos[15], kCena);

    // Only the first 120 characters of an expression count.
    table.ParseKeyFields(std::string(114, ' ') + ",CENA,NAZEV");
    // 114 blanks and ",CENA," make exactly 120 characters, so NAZEV starts just past the limit.
    // The blank first item counts for nothing.
    ASSERT_EQ(table.KeyFields().Count, 1);
    EXPECT_EQ(table.KeyFields().FieldNos[0], kCena);
}

TEST_F(IndexTest, InitReadsTheKeyAndItsEntryLength) {
    struct Case {
        std::string expr;
        std::int32_t length;
    };
    // The length is one byte for the deletion mark plus the widths of the key fields: NAZEV,CENA
    // gives 1 + 10 + 6 = 17. A memo field cannot be part of a key, so POZN leaves the mark alone,
    // the same as an empty expression.
    for (const Case& c : {Case{"NAZEV,DATUM", 19}, Case{"NAZEV,CENA", 17}, Case{"POZN", 1}, Case{"", 1}}) {
        SCOPED_TRACE(c.expr);
        MakeTable({});
        MakeIndex(c.expr);
        dbTable table;
        Bind(table);
        EXPECT_TRUE(table.HasIndex());
        EXPECT_EQ(table.KeyExpr(), c.expr);
        EXPECT_EQ(table.KeyLength(), c.length);
        EXPECT_EQ(InMemory(table), Index());
    }
}

// Post writes the entry both to the file and to the image in memory, at the place given by the
// record number. The entry is the deletion mark followed by the key fields at their full width, 1
// + 10 + 8 + 6 = 25 bytes.
TEST_F(IndexTest, PostWritesTheEntryOfTheRecord) {
    MakeTable({});
    MakeIndex("NAZEV,DATUM,CENA");
    dbTable table;
    Bind(table);
    ASSERT_EQ(table.KeyLength(), 25);
    ASSERT_TRUE(table.Open());
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("NAZEV", "Abc");
    table.SetFieldStr("DATUM", "20240305");
    table.SetFieldStr("CENA", "12.5");
    ASSERT_TRUE(table.Post());
    EXPECT_TRUE(table.AppendBlank());
    table.SetDeleted(true);
    table.SetFieldStr("NAZEV", "Nejdelsi10");
    ASSERT_TRUE(table.Post());

    // "12.5" is right-aligned in the six bytes of CENA. The second record has neither date nor
    // price, which leaves 8 + 6 = 14 blanks after its name.
    const std::string expected =
        IndexImage("NAZEV,DATUM,CENA") + " Abc       20240305  12.5" + "*Nejdelsi10" + std::string(14, ' ');
    EXPECT_EQ(Index(), expected);
    EXPECT_EQ(InMemory(table), expected);

    // Posting a record again overwrites its entry.
    ASSERT_TRUE(table.GoTo(1));
    table.SetDeleted(true);
    ASSERT_TRUE(table.Post());
    // Only the mark differs from the entry written first; the key fields were not touched.
    EXPECT_EQ(Entry(Index(), 1, 25), "*Abc       20240305  12.5");
}

TEST_F(IndexTest, KeyTakesNumbersRightAlignedWhateverTheRecordHolds) {
    // A numeric value written left-aligned by another program.
    std::string record = Rec("Kus", "20240101");
    // Writes the six bytes of CENA directly into the record image, since the setters would
    // right-align the number.
    record.replace(1 + 10 + 8, 6, "7     ");
    MakeTable({record});
    MakeIndex("CENA,NAZEV");
    dbTable table;
    Bind(table);
    ASSERT_TRUE(table.GoTo(1));
    // BuildKey aligns the number anew, so that equal numbers give equal keys whichever program
    // wrote them. The fields come in the order of the expression, not of the record, and the
    // deletion mark is not part of the result.
    EXPECT_EQ(table.BuildKey(), "     7Kus       ");
}

// Reading a record corrects its own entry in memory and no other. The file keeps the stale entry,
// so merely moving through a table does not write to its index.
TEST_F(IndexTest, GoToRefreshesTheEntryInMemoryOnly) {
    MakeTable({Rec("Jedna", "20240101"), Rec("Dva", "20240202")});
    MakeIndex("NAZEV,DATUM", {KeyOf("stare", "19990101"), KeyOf("stare", "19990101")});
    const std::string before = Index();
    dbTable table;
    Bind(table);
    ASSERT_TRUE(table.GoTo(2));
    EXPECT_EQ(Entry(InMemory(table), 2), KeyOf("Dva", "20240202"));
    EXPECT_EQ(Entry(InMemory(table), 1), KeyOf("stare", "19990101"));
    EXPECT_EQ(Index(), before);
}

// The index holds two entries for four records when record 5 is posted. Entry 5 cannot be placed
// before 3 and 4 exist, so Post first makes those from the data file. Entries already present are
// not checked, which is why the wrong keys of records 1 and 2 survive.
TEST_F(IndexTest, PostFillsTheMissingEntriesInMemoryAndInTheFile) {
    MakeTable({Rec("R1", "20240101"), Rec("R2", "20240102"), Rec("R3", "20240103", "", true), Rec("R4", "20240104")});
    // Entries of records 1 and 2 only, and not the records' own keys: they stay.
    MakeIndex("NAZEV,DATUM", {KeyOf("old1", "20000101"), KeyOf("old2", "20000102")});
    dbTable table;
    Bind(table);
    ASSERT_TRUE(table.Open());
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("NAZEV", "R5");
    table.SetFieldStr("DATUM", "20240105");
    table.SetFieldStr("POZN", "waiting memo");  // not written: the table has no memo file
    ASSERT_TRUE(table.Post());

    const std::string expected = IndexImage("NAZEV,DATUM", {KeyOf("old1", "20000101"), KeyOf("old2", "20000102"),
                                                            KeyOf("R3", "20240103", true), KeyOf("R4", "20240104"),
                                                            KeyOf("R5", "20240105")});
    EXPECT_EQ(InMemory(table), expected);
    EXPECT_EQ(Index(), expected);
    // The walk over records 3 and 4 left the current record as it was.
    EXPECT_EQ(table.RecNo(), 5);
    EXPECT_EQ(table.GetFieldStr(kNazev), "R5");
    // The waiting memo text lies outside the record buffer, so the walk has to put it back
    // separately.
    EXPECT_EQ(table.GetFieldStr(4), "waiting memo");
}

TEST_F(IndexTest, RebuildIndexPutsBackTheCurrentRecordAndItsWaitingTexts) {
    MakeTable({Rec("R1", "20240101"), Rec("R2", "20240102"), Rec("R3", "20240103")});
    MakeIndex("NAZEV,DATUM");
    dbTable table;
    Bind(table);
    ASSERT_TRUE(table.Open());
    dbTableProbe::KeepIndex(table, false);  // GoTo without upkeep, so the rebuild below has the entries to make
    ASSERT_TRUE(table.GoTo(2));
    dbTableProbe::KeepIndex(table, true);
    // Neither change is posted. Both exist only in memory, and a walk that reads the other records
    // over them must restore them.
    table.SetFieldStr("NAZEV", "changed");
    table.SetFieldStr("POZN", "memo text");

    ASSERT_TRUE(table.RebuildIndex());
    EXPECT_TRUE(table.HasIndex());
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(table.GetFieldStr(kNazev), "changed");
    EXPECT_EQ(table.GetFieldStr(4), "memo text");
    // Entry 2 holds "R2", not "changed": the rebuild takes its keys from the records in the data
    // file, not from the edited buffer.
    EXPECT_EQ(Index(), IndexImage("NAZEV,DATUM", {KeyOf("R1", "20240101"), KeyOf("R2", "20240102"), KeyOf("R3", "20240103")}));
}

TEST_F(IndexTest, ZapLeavesOldEntriesUntilReindex) {
    std::vector<std::string> records, entries;
    for (int i = 1; i <= 10; ++i) {
        records.push_back(Rec("old" + std::to_string(i), "20230101"));
        entries.push_back(KeyOf("old" + std::to_string(i), "20230101"));
    }
    MakeTable(records);
    MakeIndex("NAZEV,DATUM", entries);
    dbTable table;
    Bind(table);
    // Zap removes the records but leaves the ten index entries. The posts below then overwrite
    // entries 1 and 2 in place.
    ASSERT_TRUE(table.Zap());
    ASSERT_TRUE(table.Open());
    for (const char* name : {"new1", "new2"}) {
        EXPECT_TRUE(table.AppendBlank());
        table.SetFieldStr("NAZEV", name);
        table.SetFieldStr("DATUM", "20240601");
        ASSERT_TRUE(table.Post());
    }
    // Closing matters for the Reindex below: on an open table it would rewrite the file in place
    // and keep the old tail.
    ASSERT_TRUE(table.Close());
    std::string index = Index();
    ASSERT_EQ(index.size(), 121 + 10 * kE);
    EXPECT_EQ(Entry(index, 1), KeyOf("new1", "20240601"));
    EXPECT_EQ(Entry(index, 2), KeyOf("new2", "20240601"));
    // Entries 3 to 10 belong to records that no longer exist, so the index can be longer than the
    // table until it is rebuilt.
    for (std::size_t n = 3; n <= 10; ++n) EXPECT_EQ(Entry(index, n), entries[n - 1]);

    ASSERT_TRUE(table.Reindex());
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(Index(), IndexImage("NAZEV,DATUM", {KeyOf("new1", "20240601"), KeyOf("new2", "20240601")}));
}

TEST_F(IndexTest, ReindexOfAClosedTableWritesTheFileAnew) {
    MakeTable({Rec("A", "20240101"), Rec("B", "20240102", "", true), Rec("C", "20240103")});
    // Seven entries for three records: the file must shrink from 121 + 7 * 19 = 254 bytes to 121 +
    // 3 * 19 = 178, which shows that no old tail is left.
    MakeIndex("NAZEV,DATUM", std::vector<std::string>(7, std::string(kE, '?')));
    dbTable table;
    Bind(table);
    ASSERT_TRUE(table.Reindex());
    const std::string index = Index();
    EXPECT_EQ(index.size(), 178u);
    EXPECT_EQ(index, IndexImage("NAZEV,DATUM", {KeyOf("A", "20240101"), KeyOf("B", "20240102", true), KeyOf("C", "20240103")}));
    EXPECT_EQ(InMemory(table), index);
    EXPECT_FALSE(table.IsOpen());
}

TEST_F(IndexTest, ReindexOfAnOpenTableRewritesTheFileInPlace) {
    MakeTable({Rec("A", "20240101"), Rec("B", "20240102")});
    const std::string stale(kE, '?');
    // Two entries more than there are records, so that a tail remains to be seen after the
    // rewriting.
    MakeIndex("NAZEV,DATUM", {stale, stale, stale, stale});
    dbTable table;
    Bind(table);
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.Reindex());
    EXPECT_TRUE(table.IsOpen());
    // The held file is not deleted: its start and the entries are rewritten, the
    // older tail stays.
    EXPECT_EQ(Index(), IndexImage("NAZEV,DATUM", {KeyOf("A", "20240101"), KeyOf("B", "20240102"), stale, stale}));
    // The image in memory ends with the last record, so here it is two entries shorter than the
    // file.
    EXPECT_EQ(InMemory(table), IndexImage("NAZEV,DATUM", {KeyOf("A", "20240101"), KeyOf("B", "20240102")}));
}

TEST_F(IndexTest, EmptyKeyExpression) {
    MakeTable({Rec("A", "20240101")});
    MakeIndex("", {" "});
    dbTable table;
    Bind(table);
    // Without key fields, an entry is just the deletion mark.
    ASSERT_EQ(table.KeyLength(), 1);

    // Post still writes the deletion mark alone.
    ASSERT_TRUE(table.Open());
    EXPECT_TRUE(table.AppendBlank());
    table.SetDeleted(true);
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(Index(), IndexImage("", {" ", "*"}));
    // With no key field there is nothing to rebuild from, so the call fails, although the index
    // exists and Post keeps it up.
    EXPECT_FALSE(table.RebuildIndex());
    ASSERT_TRUE(table.Close());

    // Reindex deletes the file and writes nothing anew.
    EXPECT_FALSE(table.Reindex());
    EXPECT_FALSE(fs::exists(IndexHost()));
}

TEST_F(IndexTest, IndexFileCreatedOnRequestGetsItsHeaderFromTheFirstEntry) {
    MakeTable({});
    dbTable table;
    Bind(table, true);
    EXPECT_TRUE(fs::exists(IndexHost()));
    // The new file has no expression yet, so the entry length is that of the mark alone.
    EXPECT_EQ(table.KeyLength(), 1);
    EXPECT_TRUE(table.AppendBlank());
    ASSERT_TRUE(table.Post());
    // The gap before the first entry is filled with zero bytes: an empty expression.
    EXPECT_EQ(Index(), IndexImage("", {" "}));
}

TEST_F(IndexTest, IndexFileHeldByAnotherHandleHasItsStartRewritten) {
    MakeTable({Rec("A", "20240101")});
    MakeIndex("NAZEV,DATUM", {KeyOf("old", "20000101"), KeyOf("old", "20000101")});
    dbTable table;
    Bind(table);
    // Must stay open until the end of the test. This handle is what keeps ResetIndexFile and
    // Reindex from replacing the file as they do for a closed table.
    platform::File other;
    ASSERT_TRUE(other.Open(folder.Win("EVIDENCE.idx"), platform::Access::Read, platform::Share::DenyNone));

    ASSERT_TRUE(table.ResetIndexFile());
    // The image in memory is emptied even though the old entries remain in the file.
    EXPECT_TRUE(table.IndexData().empty());
    std::string expected = IndexImage("NAZEV,DATUM", {KeyOf("old", "20000101"), KeyOf("old", "20000101")});
    // Offset 11 comes right after the eleven characters of NAZEV,DATUM. It is the only byte of the
    // file that changes here; the expression stays readable and the old entries keep their place.
    expected[11] = '\x1A';
    EXPECT_EQ(Index(), expected);

    // Reindex then writes the header and the entries over the old ones.
    ASSERT_TRUE(table.Reindex());
    // One record gives one new entry, and the second old one stays behind it, as with an open
    // table. The byte at offset 11 is back to its usual value.
    EXPECT_EQ(Index(), IndexImage("NAZEV,DATUM", {KeyOf("A", "20240101"), KeyOf("old", "20000101")}));
}

// A table that can only be read cannot write its index anew, so the file it has is
// kept: deleting it would lose the key expression for good.
TEST_F(IndexTest, ReindexOfAReadOnlyTableKeepsTheIndexFile) {
    // A memo table without its memo file opens read-only.
    TableTest::MakeTable("EVIDENCE.DBF", 0x83, kIndexedFields, {Rec("A", "20240101"), Rec("B", "20240102")});
    MakeIndex("NAZEV,DATUM", {KeyOf("A", "20240101"), KeyOf("B", "20240102")});
    const std::string before = Index();
    dbTable table;
    Bind(table);
    // The rest of the test means something only if the table really is read-only, so this is
    // checked first.
    ASSERT_TRUE(table.ReadOnly());
    // The closed state comes first, because the same table is then opened and stays open for the
    // second pass.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open table" : "closed table");
        if (open) {
            ASSERT_TRUE(table.Open());
        }
        // Reports success although the file is left alone, so a caller cannot tell from the result
        // that the index was written.
        ASSERT_TRUE(table.Reindex());
        EXPECT_EQ(table.IsOpen(), open);
        EXPECT_EQ(Index(), before);
        EXPECT_EQ(InMemory(table), before);
    }
}

// Init without the request to create an index leaves the table without one. Both rebuilding calls
// then fail, and neither may create the file as a side effect, since there is no key expression to
// put into it.
TEST_F(IndexTest, TableWithoutIndexHasNothingToReindex) {
    MakeTable({Rec("A", "20240101")});
    dbTable table;
    Bind(table);
    EXPECT_FALSE(table.HasIndex());
    EXPECT_FALSE(table.Reindex());
    EXPECT_FALSE(table.RebuildIndex());
    EXPECT_FALSE(fs::exists(IndexHost()));
}

} // namespace
