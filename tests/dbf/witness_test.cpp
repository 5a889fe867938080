// Independent witnesses: tables written here read back in Debian's dbfread, and a
// table created by another writer (python3-dbf) is appended to and read back.
#include <filesystem>

#include "RunCommand.h"
#include "TableTest.h"
#include "platform/Clock.h"
#include "tests/common/Witness.h"

using namespace dbftest;

namespace {

// One line per record: P (present) or D (deleted), then the values as dbfread
// gives them; present records first, then deleted ones, each in file order.
const char* const kDbfreadDump = R"(
import sys, datetime, dbfread
sys.stdout.reconfigure(encoding='utf-8')
table = dbfread.DBF(sys.argv[1], encoding='cp1250', load=True, ignore_missing_memofile=True)
def text(v):
    if isinstance(v, float): return repr(round(v, 6))
    if isinstance(v, datetime.date): return v.isoformat()
    return str(v)
for mark, records in (('P', table.records), ('D', table.deleted)):
    for r in records:
        print('|'.join([mark] + [text(v) for v in r.values()]))
)";

// Runs the script with hostPath as its sys.argv[1]. A failed run is only recorded, since a fatal
// ASSERT cannot stand in a function that returns a value; the output is still returned, so the
// caller's comparison shows the Python error text as well.
std::string DbfreadDump(const std::string& hostPath) {
    const CommandResult result = RunCommand({"/usr/bin/python3", "-c", kDbfreadDump, hostPath});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}

// Sets the calendar fields only and leaves the time fields at their defaults. The result counts
// days, so a caller adds a time of day as a fraction: + 0.6 is 14:24.
double Date(int year, int month, int day) {
    platform::DateTimeParts parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    return platform::EncodeDateTime(parts);
}

using WitnessTest = TableTest;

}  // namespace

TEST_F(WitnessTest, TablesWrittenHereReadBackInDbfread) {
    SKIP_WITHOUT_WITNESS("python3-dbfread");
    const std::vector<FieldSpec> fields = {
        {"NAZEV", 'C', 10}, {"CENA", 'N', 10, 2}, {"KUSY", 'N', 5}, {"DATUM", 'D', 8}, {"OK", 'L', 1}};
    dbTable table;
    ASSERT_TRUE(table.Init(MakeTable("W.DBF", 0x03, fields), false));
    struct Row {
        const char* name;
        long double price;
        std::int32_t count;
        double date;
        bool ok;
        bool deleted;
    };
    // The second row's -0.125 is a tie and must become -0.13, away from zero. In the third,
    // 123456789.00 would take 12 characters where CENA has 10, so the decimals go and the whole
    // part stays; 123456 does not fit the five of KUSY, and dbfread gives a field of stars as
    // None. The date 0.0 is a real day, 1899-12-30, not an empty field.
    const Row rows[] = {
        {"Šťastný", 1234.567L, 12, Date(2024, 3, 5) + 0.6, true, false},
        {"druhý", -0.125L, -3, 0.0, false, true},
        {"třetí", 123456789.0L, 123456, 1e9, true, false},  // fewer decimals; stars; no date
    };
    ASSERT_TRUE(table.Open());
    // The order matters: AppendBlank makes the new record current, the setters and the deletion
    // mark change that record, and Post stores it before the next append.
    for (const auto& row : rows) {
        EXPECT_TRUE(table.AppendBlank());
        table.SetDeleted(row.deleted);
        table.SetFieldStr("NAZEV", Cp(row.name));
        table.SetFieldFloat("CENA", row.price);
        table.SetFieldInt("KUSY", row.count);
        table.SetFieldDate("DATUM", row.date);
        table.SetFieldBool("OK", row.ok);
        ASSERT_TRUE(table.Post());
    }
    EXPECT_TRUE(table.Close());
    // The second row comes last because the dump lists deleted records after present ones. The 0.6
    // of a day is gone: a D field holds only the date.
    EXPECT_EQ(DbfreadDump(testutil::Utf8(folder.Host("W.DBF"))),
              "P|Šťastný|1234.57|12|2024-03-05|True\n"
              "P|třetí|123456789|None|None|True\n"
              "D|druhý|-0.13|-3|1899-12-30|False\n");
}

TEST_F(WitnessTest, TableOfAnotherWriterIsAppendedToAndReadsBackRight) {
    SKIP_WITHOUT_WITNESS("python3-dbf (with python3-dbfread)");
    const char* const create = R"(
import sys, datetime, dbf
t = dbf.Table(sys.argv[1], 'NAME C(10); CENA N(10,2); DATUM D; OK L', dbf_type='db3', codepage='cp1250')
t.open(dbf.READ_WRITE)
t.append(('Alfa', 12.5, datetime.date(2024, 1, 2), True))
t.close()
)";
    const CommandResult created = RunCommand({"/usr/bin/python3", "-c", create, testutil::Utf8(folder.Host("CIZI.dbf"))});
    ASSERT_EQ(created.exitCode, 0) << created.output;

    dbTable table;
    ASSERT_TRUE(table.Init(folder.Win("CIZI.dbf"), false));
    // Open is not called in this test: the count, and the appends after it, must work straight
    // after Init.
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_TRUE(table.AppendBlank());
    // The field is NAME, so the lookup must ignore case. The text has 13 characters and the field
    // 10, which leaves nine letters and a space; the trailing space is dropped on reading.
    table.SetFieldStr("name", Cp("Žluťoučký kůň"));
    table.SetFieldFloat("CENA", 1234.567L);
    table.SetFieldDate("DATUM", Date(2024, 12, 31));
    table.SetFieldBool("OK", false);
    ASSERT_TRUE(table.Post());
    // DATUM and OK are left unset here, so this record also shows how blank fields read: None in
    // dbfread, empty strings from GetFieldStr.
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("NAME", "Gama");
    table.SetFieldFloat("CENA", 0.125L);
    table.SetDeleted(true);
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(table.RecordCount(), 3);

    // The table is still open at this point, so the posted records and the header's count must
    // already be in the file for another process to see them.
    EXPECT_EQ(DbfreadDump(testutil::Utf8(folder.Host("CIZI.dbf"))),
              "P|Alfa|12.5|2024-01-02|True\n"
              "P|Žluťoučký|1234.57|2024-12-31|False\n"
              "D|Gama|0.13|None|None\n");

    struct Expected {
        std::int32_t recNo;
        bool deleted;
        std::vector<std::string> values;
    };
    // Numbers come back padded on the left to the field's width, 12.50 as ten characters, while
    // texts lose their trailing spaces. A deleted record keeps its number and can still be
    // visited.
    const Expected expected[] = {
        {1, false, {"Alfa", "     12.50", "20240102", "T"}},
        {2, false, {Cp("Žluťoučký"), "   1234.57", "20241231", "N"}},
        {3, true, {"Gama", "      0.13", "", ""}},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(table.GoTo(e.recNo));
        EXPECT_EQ(table.IsDeleted(), e.deleted) << e.recNo;
        // Field numbers start at 1, the vector's indexes at 0.
        for (int f = 1; f <= 4; ++f) EXPECT_EQ(table.GetFieldStr(f), e.values[static_cast<std::size_t>(f - 1)]);
    }
}

// A table as the converters leave it: a copy of the built template, records
// appended by the table object. The template's code page mark lets dbfread read the
// Czech letters, memo texts included, without being told the encoding.
TEST_F(WitnessTest, ConvertedTableReadsRightInDbfreadWithoutAnEncoding) {
    SKIP_WITHOUT_WITNESS("python3-dbfread");
    const std::filesystem::path templates = KONVERZE_DEFAULT_DIR;
    // The memo file has to travel with its table: the script below does not ask dbfread to ignore
    // a missing one. copy_file throws on failure, which ends the test.
    for (const char* name : {"ADRESY.DBF", "ADRESY.DBT"})
        std::filesystem::copy_file(templates / name, folder.Host(name));
    dbTable table;
    ASSERT_TRUE(table.Init(folder.Win("ADRESY.DBF"), false));
    ASSERT_TRUE(table.Open());
    EXPECT_TRUE(table.AppendBlank());
    table.SetFieldStr("FIRMA", Cp("ŠKODA"));
    table.SetFieldStr("NAZEV", Cp("Příliš žluťoučký kůň úpěl ďábelské ódy"));
    table.SetFieldStr("FADR", Cp("Náměstí Přemysla Otakara II. 1, České Budějovice"));
    ASSERT_TRUE(table.Post());
    EXPECT_TRUE(table.Close());

    const char* const dump = R"(
import sys, dbfread
sys.stdout.reconfigure(encoding='utf-8')
table = dbfread.DBF(sys.argv[1], load=True)
print(table.encoding)
for r in table.records:
    print('|'.join([r['FIRMA'], r['NAZEV'], r['FADR']]))
)";
    const CommandResult result = RunCommand({"/usr/bin/python3", "-c", dump, testutil::Utf8(folder.Host("ADRESY.DBF"))});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The first line proves that the encoding came from the table itself. Exactly one record may
    // follow, so the template must bring no present records of its own.
    EXPECT_EQ(result.output,
              "cp1250\n"
              "ŠKODA|Příliš žluťoučký kůň úpěl ďábelské ódy|Náměstí Přemysla Otakara II. 1, České Budějovice\n");
}
