// The index entries made without allocating, and the rebuilding that reads the
// records in blocks: both must give exactly what the record-by-record way gives
// (GoTo on each record, then the deletion mark and BuildKey of the record buffer).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TableProbe.h"
#include "TableTest.h"

using namespace dbftest;

namespace {

// Records of some 470 bytes, so that a few hundred of them fill several blocks.
const std::vector<FieldSpec> kWideFields = {
    {"NAZEV", 'C', 200}, {"DATUM", 'D', 8}, {"CENA", 'N', 12, 2}, {"KUS", 'N', 1},
    {"POZN", 'C', 240},  {"ZNAK", 'C', 1},  {"AKTIVNI", 'L', 1},
};

// Field values as other programs leave them too: numbers right- or left-aligned,
// with blanks on both sides, blank, or '*' filled; texts with blanks inside and at
// either end, control and high bytes.
class Values {
public:
    explicit Values(unsigned seed) : random_(seed) {}

    std::string Field(const FieldSpec& field) {
        const auto length = static_cast<std::size_t>(field.length);
        if (field.type == 'N') return Number(length);
        if (field.type == 'L') return Pick(2) ? "T" : "F";
        std::string text(length, ' ');
        const std::size_t used = Pick(length + 1);
        const std::size_t from = Pick(4) == 0 ? Pick(length - used + 1) : 0;
        for (std::size_t i = 0; i < used; ++i) text[from + i] = Byte();
        return text;
    }

    std::string Record(const std::vector<FieldSpec>& fields) {
        std::string record(Pick(3) == 0 ? "*" : " ");
        for (const FieldSpec& f : fields) record += Field(f);
        return record;
    }

private:
    std::size_t Pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

    char Byte() {
        static const std::string kBytes = std::string("AZaz09 .-,") + '\0' + '\x1A' + '\xE8' + '\xFF' + '\t';
        return kBytes[Pick(kBytes.size())];
    }

    std::string Number(std::size_t length) {
        std::string digits = std::to_string(Pick(1000000));
        if (Pick(3) == 0) digits = "-" + digits;
        if (Pick(2) == 0 && digits.size() > 2) digits.insert(digits.size() - 2, ".");
        digits.resize(std::min(digits.size(), length));
        switch (Pick(6)) {
            case 0: return std::string(length, ' ');
            case 1: return std::string(length, '*');
            default: break;
        }
        // Blanks before and after in any share: a number written left-aligned ends in blanks.
        const std::size_t free = length - digits.size();
        const std::size_t before = Pick(free + 1);
        return std::string(before, ' ') + digits + std::string(free - before, ' ');
    }

    std::mt19937 random_;
};

class IndexEntryTest : public TableTest {
protected:
    std::string MakeTable(const std::vector<std::string>& records) {
        return TableTest::MakeTable("SKLAD.DBF", 0x03, kWideFields, records);
    }
    void MakeIndex(const std::string& keyExpr, const std::vector<std::string>& entries = {}) {
        WriteBytes(folder.Host("SKLAD.idx"), IndexImage(keyExpr, entries));
    }
    std::string Index() const { return ReadBytes(folder.Host("SKLAD.idx")); }

    static std::vector<std::string> Records(std::size_t n, unsigned seed) {
        Values values(seed);
        std::vector<std::string> records;
        for (std::size_t i = 0; i < n; ++i) records.push_back(values.Record(kWideFields));
        return records;
    }

    // The entries the record-by-record way gives: GoTo on each record of a binding
    // of its own, with the progress it shows.
    struct Walk {
        std::string entries;
        std::vector<int> progress;
    };
    Walk WalkByGoTo(const std::string& path, const std::string& scrambleKey, std::int32_t from) {
        Walk walk;
        dbTable table;
        table.Settings().ScrambleKey = scrambleKey;
        table.Settings().ProgressIndicator = [&walk](int percent) { walk.progress.push_back(percent); };
        EXPECT_TRUE(table.Init(path, false));
        table.SetShowProgress(true);
        dbTableProbe::KeepIndex(table, false);  // GoTo without upkeep: only the entry of each record is taken
        EXPECT_TRUE(table.Open());
        const std::int32_t count = table.RecordCount();
        for (std::int32_t i = from; i <= count; ++i) {
            EXPECT_TRUE(table.GoTo(i));
            walk.entries += (table.IsDeleted() ? "*" : " ") + table.BuildKey();
        }
        EXPECT_TRUE(table.Close());
        return walk;
    }
};

TEST_F(IndexEntryTest, EntryOfARecordImageIsItsMarkAndTheKeyBuildKeyGives) {
    MakeTable({});
    MakeIndex("");
    dbTable table;
    Listen(table);
    ASSERT_TRUE(table.Init(folder.Win("SKLAD.DBF"), false));
    Values values(7);
    for (const char* keyExpr : {"NAZEV,DATUM,CENA", "CENA", "KUS,ZNAK,KUS", "POZN,CENA,NAZEV", "ZNAK"}) {
        SCOPED_TRACE(keyExpr);
        table.ParseKeyFields(keyExpr);
        for (int n = 0; n < 3000; ++n) {
            const std::string record = values.Record(kWideFields);
            std::copy(record.begin(), record.end(), dbTableProbe::RecordBytes(table));
            const std::string expected = (table.IsDeleted() ? "*" : " ") + table.BuildKey();
            char entry[dbTable::MaxEntryLength];
            // From the record buffer, and from an image elsewhere that the buffer does not hold.
            ASSERT_EQ(std::string(entry, table.RecordEntry(table.RecordBuffer().data(), entry)), expected) << record;
            std::fill_n(dbTableProbe::RecordBytes(table), table.RecordBuffer().size(), '#');
            ASSERT_EQ(std::string(entry, table.RecordEntry(record.data(), entry)), expected) << record;
        }
    }
    EXPECT_TRUE(messages.empty());
}

// Several blocks of records, the last one partly filled; a rebuild of all entries
// (Reindex) and of the entries missing behind those the index holds (RebuildIndex),
// with and without a scramble key.
TEST_F(IndexEntryTest, RebuildReadingBlocksMakesTheEntriesAndProgressOfGoTo) {
    const std::size_t perBlock = dbTable::RebuildBlockBytes / static_cast<std::size_t>(RecordLength(kWideFields));
    const std::vector<std::string> records = Records(2 * perBlock + perBlock / 3, 11);
    const std::string path = MakeTable(records);
    struct Case {
        const char* name;
        std::string scrambleKey;
        std::size_t kept;  // entries the index file holds before the rebuild
    };
    const std::vector<Case> cases = {
        {"reindex", "", 0},
        {"reindex scrambled", "KLIC", 0},
        {"missing entries", "", perBlock - 1},
        {"missing entries scrambled", "ab", perBlock + 5},
    };
    const std::string keyExpr = "CENA,NAZEV,DATUM";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Walk all = WalkByGoTo(path, c.scrambleKey, 1);
        const std::size_t entryLength = all.entries.size() / records.size();
        const std::string keptEntries = std::string(c.kept * entryLength, '?');
        MakeIndex(keyExpr, {keptEntries});
        const Walk expected = WalkByGoTo(path, c.scrambleKey, static_cast<std::int32_t>(c.kept) + 1);

        std::vector<int> progress;
        dbTable table;
        table.Settings().ScrambleKey = c.scrambleKey;
        table.Settings().ProgressIndicator = [&progress](int percent) { progress.push_back(percent); };
        ASSERT_TRUE(table.Init(path, false));
        table.SetShowProgress(true);
        ASSERT_TRUE(c.kept == 0 ? table.Reindex() : table.RebuildIndex());

        const std::string image = IndexImage(keyExpr, {keptEntries, expected.entries});
        EXPECT_TRUE(Index() == image);
        EXPECT_TRUE(std::string(table.IndexData().begin(), table.IndexData().end()) == image);
        EXPECT_EQ(progress, expected.progress);
        EXPECT_EQ(table.RecNo(), 0);
        EXPECT_FALSE(table.IsOpen());
    }
}

// A record that cannot be read ends the walk with the failure GoTo gives for it; the
// index holds the entries before it, in memory and in its file. The data file is cut
// while the walk is under way, inside the second block, which is not yet read.
TEST_F(IndexEntryTest, RecordThatCannotBeReadEndsTheRebuildWithItsReadFailure) {
    const auto recordLength = static_cast<std::size_t>(RecordLength(kWideFields));
    const std::size_t perBlock = dbTable::RebuildBlockBytes / recordLength;
    const std::vector<std::string> records = Records(3 * perBlock, 5);
    const std::string path = MakeTable(records);
    MakeIndex("NAZEV,KUS");
    const std::string before = Bytes("SKLAD.DBF");
    const Walk all = WalkByGoTo(path, "", 1);
    const std::size_t entryLength = all.entries.size() / records.size();
    // Record `cut` keeps half its bytes.
    const std::size_t cut = perBlock + 7;
    const std::size_t headerLength = LayoutOf(before).headerLength;
    const auto cutSize = static_cast<std::uintmax_t>(headerLength + (cut - 1) * recordLength + recordLength / 2);

    dbTable table;
    table.Settings().ReportErrors = true;
    table.Settings().ErrorBoxDefault = true;
    Listen(table);
    bool cutDone = false;
    table.Settings().ProgressIndicator = [&](int) {
        if (!cutDone) fs::resize_file(folder.Host("SKLAD.DBF"), cutSize);
        cutDone = true;
    };
    ASSERT_TRUE(table.Init(path, false));
    table.SetShowProgress(true);
    const platform::Result rebuilt = table.Reindex();
    ASSERT_TRUE(cutDone);
    ASSERT_FALSE(rebuilt);

    // What GoTo gives for that record of the cut file.
    dbTable reader;
    ASSERT_TRUE(reader.Init(path, false));
    dbTableProbe::KeepIndex(reader, false);
    ASSERT_TRUE(reader.Open());
    dbTableProbe::SetRecordCount(reader, static_cast<std::int32_t>(records.size()));
    const platform::Result read = reader.GoTo(static_cast<std::int32_t>(cut));
    ASSERT_FALSE(read);
    EXPECT_EQ(rebuilt.Reason(), read.Reason());

    const std::string image = IndexImage("NAZEV,KUS", {all.entries.substr(0, (cut - 1) * entryLength)});
    EXPECT_TRUE(std::string(table.IndexData().begin(), table.IndexData().end()) == image);
    EXPECT_TRUE(Index() == image);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SKLAD.DBF"), std::string::npos) << errors[0];
}

} // namespace
