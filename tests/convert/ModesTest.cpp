// Every converter in both ways of transfer, with and without the option that
// leaves deleted records out: the count line and the account of the old file's
// records, the records in the table, their deletion marks, and the template files
// copied on the first run.
#include <algorithm>
#include <filesystem>

#include "ConvertFixture.h"

namespace {

struct ModeCase {
    const char* name;
    convert::TableId table_;
    const char* table;
    const char* underWay;
    int all;           // records taken when deleted ones are imported too
    int justData;      // records taken when they are left out
    int deletedMarks;  // deleted records among `all`
    bool memo;         // the template's .DBT comes with the table
    int old;           // records of the old file
    const char* leftOutAs;  // how the account names what the converter's test leaves out
    int mended = 0;         // values that do not fit their fields, in each run
};

const ModeCase kModes[] = {
    {"Users", convert::TableId::Uzivatele, "UZIVATEL", "Probíhá import uživatelů ...", 4, 2, 2, false, 4,
     " vymazaných vynecháno"},
    {"Payments", convert::TableId::Uhrady, "UHRADY", "Probíhá import úhrad dokladů ...", 10, 8, 2, false, 10,
     " vymazaných vynecháno"},
    // One amount kept as text is too large for a 6-byte real (record 3, ZAPLA): stored as *.
    {"Documents", convert::TableId::Doklady, "EVIDENCE", "Probíhá import vystavených dokladů ...", 10, 9, 0, true,
     10, " bez čísla dokladu vynecháno", 1},
    {"DocumentArchive", convert::TableId::DokladyArchiv, "EVIDENCE_ARC", "Probíhá import vystavených dokladů ...", 2, 2,
     0, true, 2, " bez čísla dokladu vynecháno"},
    // Movements without an item are never taken, whatever the option says.
    {"Movements", convert::TableId::Pohyby, "POHYBY", "Probíhá import historie pohybu ...", 3, 3, 0, false, 4,
     " bez položky vynecháno"},
    {"MovementArchive", convert::TableId::PohybyArchiv, "POHYBY_ARC", "Probíhá import historie pohybu ...", 1, 1, 0,
     false, 2, " bez položky vynecháno"},
    {"Addresses", convert::TableId::Adresy, "ADRESY", "Probíhá import adres ...", 5, 4, 1, true, 5,
     " vymazaných vynecháno"},
};

void PrintTo(const ModeCase& mode, std::ostream* out) { *out << mode.name; }

class ModesTest : public ConvertFixture, public ::testing::WithParamInterface<ModeCase> {
protected:
    // The lines of a run that took `count` records: what the old file held, and the
    // rest left out for the converter's reason; the numbers add up.
    std::vector<std::string> Lines(int count) const {
        const ModeCase& c = GetParam();
        const int leftOut = c.old - count;
        return Converted(Cp(c.underWay), count, c.old, leftOut == 0 ? "" : std::to_string(leftOut) + c.leftOutAs,
                         c.mended);
    }
};

int DeletedCount(const std::vector<DbfRecord>& records) {
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const DbfRecord& r) { return r.deleted; }));
}

TEST_P(ModesTest, OverwriteAndAppendWithAndWithoutDeletedRecords) {
    const ModeCase& c = GetParam();

    // First run: the target is made from its template.
    Run(c.table_, Overwrite, false);
    EXPECT_EQ(TableLines(), Lines(c.all));
    EXPECT_TRUE(std::filesystem::exists(Target(std::string(c.table) + ".DBF")));
    EXPECT_EQ(std::filesystem::exists(Target(std::string(c.table) + ".DBT")), c.memo);
    auto records = ReadTable(c.table);
    EXPECT_EQ(static_cast<int>(records.size()), c.all);
    EXPECT_EQ(DeletedCount(records), c.deletedMarks);
    EXPECT_TRUE(reporter.finished.contains(c.table_));

    // Overwrite again, leaving the deleted records out.
    Run(c.table_, Overwrite, true);
    EXPECT_EQ(TableLines(), Lines(c.justData));
    records = ReadTable(c.table);
    EXPECT_EQ(static_cast<int>(records.size()), c.justData);
    EXPECT_EQ(DeletedCount(records), 0);

    // Append everything after them.
    Run(c.table_, Append, false);
    EXPECT_EQ(TableLines(), Lines(c.all));
    records = ReadTable(c.table);
    EXPECT_EQ(static_cast<int>(records.size()), c.justData + c.all);
    EXPECT_EQ(DeletedCount(records), c.deletedMarks);
}

INSTANTIATE_TEST_SUITE_P(Converters, ModesTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& mode) { return std::string(mode.param.name); });

} // namespace
