// The templates that the build writes into DEFAULT/, read back by an independent
// reader (Debian's python3-dbfread), and the tool run on definitions of our own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "RunCommand.h"
#include "tests/platform/TempFolder.h"
#include "tests/common/Witness.h"
#include "templates/ReadTableDefs.h"
#include "templates/TemplateImage.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDefaultDir = KONVERZE_DEFAULT_DIR;

// One FIELD line of the reader's output; the members are filled in the order in which the line
// gives them.
struct SeenField {
    std::string name;
    char type = 0;
    int length = 0;
    int decimals = 0;
};

// One TABLE line and the FIELD lines after it. The counts start at -1 because 0 is the record
// count expected of a template, so a line that could not be parsed from its first number on does
// not pass for an empty table.
struct SeenTable {
    int version = -1;
    int records = -1;
    bool validDate = false;
    std::string memoFile;
    std::string encoding;
    std::vector<SeenField> fields;

    // Takes the name by value because it is changed to capitals here. The names in the table are
    // compared as they were read, so "Banka" finds BANKA. The pointer leads into the fields vector
    // and holds only while that vector is unchanged; a missing field gives null.
    const SeenField* Find(std::string name) const {
        // Field names are matched with a to z in capitals, as the table object does.
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        for (const auto& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }
};

// What dbfread sees in the named tables of DEFAULT/, by table name.
std::map<std::string, SeenTable> ReadWithDbfread(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"/usr/bin/python3", KONVERZE_READ_TABLES_PY};
    // The order of the paths matters: the answers are matched to the names by position below.
    for (const auto& n : names) args.push_back(testutil::Utf8(kDefaultDir / (n + ".DBF")));
    // Standard error is merged into the output, so a warning printed by the script also ends up
    // among the parsed lines and is reported as an unexpected one.
    const auto result = RunCommand(args);
    // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns void.
    // After a failure the parsing goes on and the callers notice the tables that are absent.
    EXPECT_EQ(result.exitCode, 0) << result.output;

    std::map<std::string, SeenTable> seen;
    std::istringstream lines(result.output);
    std::size_t next = 0;
    // The table that FIELD lines belong to. Later insertions into a std::map do not move its
    // elements, so the pointer stays good while further tables are added.
    SeenTable* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        // A TABLE line beyond the names asked for falls through to the failure below, as does a
        // FIELD line that comes before the first table.
        if (tag == "TABLE" && next < names.size()) {
            // The n-th TABLE line is stored under the n-th name passed in; the line itself is not
            // asked for a name. A script that skipped a table would shift all later ones.
            current = &seen[names[next++]];
            int validDate = 0;
            // The words are separated by white space, so each value must be present as a word: a
            // table with no memo file shows "-" there, otherwise the encoding would move into its
            // place.
            words >> current->version >> current->records >> validDate >> current->memoFile >> current->encoding;
            current->validDate = validDate != 0;
        } else if (tag == "FIELD" && current) {
            SeenField f;
            words >> f.name >> f.type >> f.length >> f.decimals;
            current->fields.push_back(f);
        } else {
            ADD_FAILURE() << "unexpected line from dbfread: " << line;
        }
    }
    return seen;
}

std::vector<templates::TableDef> Definitions() {
    // The path is passed along with the stream because the reader names the file in its error
    // messages, as in "broken.def:5: ..." further below.
    std::ifstream in(KONVERZE_TABLES_DEF);
    return templates::ReadTableDefs(in, KONVERZE_TABLES_DEF);
}

// Opened as binary so that no line ends are translated. A file that cannot be opened gives an
// empty vector, which differs from the 512 bytes of a memo image, so a missing memo file fails the
// comparison.
std::vector<unsigned char> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::string> kTables = {"ADRESY", "UZIVATEL", "UHRADY", "EVIDENCE",
                                          "EVIDENCE_ARC", "POHYBY", "POHYBY_ARC"};
// A subset of kTables: these tables have a .DBT beside their .DBF.
const std::set<std::string> kMemoTables = {"ADRESY", "EVIDENCE", "EVIDENCE_ARC"};

} // namespace

TEST(BuiltTemplates, FolderHoldsTheSevenTablesAndTheirMemoFiles) {
    // The whole set of names is compared, so a leftover or extra file fails the test just as a
    // missing one does: 7 tables and 3 memo files make 10 names.
    std::set<std::string> expected;
    for (const auto& t : kTables) {
        expected.insert(t + ".DBF");
        if (kMemoTables.count(t)) expected.insert(t + ".DBT");
    }
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(kDefaultDir)) found.insert(testutil::Utf8(entry.path().filename()));
    EXPECT_EQ(found, expected);

    for (const auto& t : kMemoTables) EXPECT_EQ(FileBytes(kDefaultDir / (t + ".DBT")), templates::MemoFileImage()) << t;
}

TEST(BuiltTemplates, DbfreadSeesTheDefinitions) {
    SKIP_WITHOUT_WITNESS("python3-dbfread");
    const auto defs = Definitions();
    std::vector<std::string> names;
    // The names come from the definitions and not from kTables, so a table added to the
    // definitions is checked here without a change to this test.
    for (const auto& d : defs) names.push_back(d.name);
    const auto seen = ReadWithDbfread(names);

    for (const auto& def : defs) {
        SCOPED_TRACE(def.name);
        // Stops before at(), which would throw for a table that the reader did not report.
        ASSERT_EQ(seen.count(def.name), 1u);
        const SeenTable& t = seen.at(def.name);
        EXPECT_EQ(t.version, def.version);
        // A template has no records yet; -1 here would mean that the line was not understood.
        EXPECT_EQ(t.records, 0);
        EXPECT_TRUE(t.validDate);
        // Whether a memo file is expected follows from the definition, and "-" is the reader's
        // word for none.
        EXPECT_EQ(t.memoFile, def.HasMemoFile() ? def.name + ".DBT" : "-");
        EXPECT_EQ(t.encoding, "cp1250");
        // The loop below indexes both lists with one counter, so it may run only when they are
        // equally long. The fields must also come in the order of the definition.
        ASSERT_EQ(t.fields.size(), def.fields.size());
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            EXPECT_EQ(t.fields[i].name, def.fields[i].name);
            EXPECT_EQ(t.fields[i].type, def.fields[i].type) << def.fields[i].name;
            EXPECT_EQ(t.fields[i].length, def.fields[i].length) << def.fields[i].name;
            EXPECT_EQ(t.fields[i].decimals, def.fields[i].decimals) << def.fields[i].name;
        }
        // An empty template ends right after its header.
        EXPECT_EQ(fs::file_size(kDefaultDir / (def.name + ".DBF")), 32u + 32u * def.fields.size() + 1u);
    }
}

// Every field that a converter sets, with the setter it uses and the width that the
// old value needs: the old slot's capacity for a text, the places in front of the
// point for a number.
TEST(BuiltTemplates, ConvertersFindTheirFields) {
    SKIP_WITHOUT_WITNESS("python3-dbfread");
    // The kinds of setter, not the type letters of the table: Int and Float both end in a numeric
    // field and differ in whether decimals are allowed.
    enum Setter { Str, Memo, Int, Float, Date, Bool };
    // One field as a converter uses it. The name may be in mixed case, since Find changes it to
    // capitals. For a memo the width is listed but not compared.
    struct Use {
        const char* field;
        Setter setter;
        int minWidth;
    };
    const std::vector<Use> adresy = {
        {"FIRMA", Str, 15}, {"ICO", Str, 10},      {"DIC", Str, 15},     {"NAZEV", Str, 100},  {"FADR", Memo, 10},
        {"KADR", Str, 100}, {"KONT", Str, 60},     {"SKUP", Str, 15},    {"SPOJ", Memo, 10},   {"UCET", Str, 20},
        {"LASTO", Date, 8}, {"HODNODB", Float, 12}, {"HODNDOD", Float, 12}, {"DSPF", Int, 3},   {"SLEVAP", Float, 4},
        {"TYPST", Int, 3},  {"POZN", Memo, 10},
    };
    const std::vector<Use> uzivatel = {
        {"USERID", Str, 15}, {"ADR1", Str, 30},   {"ADR2", Str, 30},   {"ADR3", Str, 30},  {"POZN", Str, 255},
        {"PASSWD", Str, 20}, {"TEL", Str, 30},    {"FAX", Str, 30},    {"Banka", Str, 20}, {"CU", Str, 20},
        {"RIGHTS", Str, 20},
    };
    const std::vector<Use> uhrady = {
        {"FIRMA", Str, 15}, {"CDOKL", Str, 15}, {"CBANKV", Str, 15},  {"AUTOR", Str, 15},      {"MENA", Str, 3},
        {"POZN", Str, 35},  {"TYPD", Str, 1},   {"ZPUHR", Str, 1},    {"BANKA", Str, 1},       {"DATUM", Date, 8},
        {"PLATBA", Float, 12}, {"KURZ", Float, 6}, {"PLATBA_KC", Float, 12}, {"IC", Str, 22},
    };
    const std::vector<Use> evidence = {
        {"FIRMA", Str, 15},  {"CDOKL", Str, 15},  {"ZPDOP", Str, 2},     {"AUTOR", Str, 15},   {"ADRDO", Str, 15},
        {"OBJED", Str, 15},  {"ZPUHR", Int, 1},   {"KONST", Str, 5},     {"POZN", Str, 30},    {"MENA", Str, 3},
        {"TYPD", Str, 1},    {"ARCP", Str, 1},    {"TEXT", Memo, 10},    {"DATV", Date, 8},    {"DATS", Date, 8},
        {"DATZ", Date, 8},   {"CASTKA", Float, 12}, {"UHRA", Float, 12}, {"KURZ", Float, 6},  {"ZAPLA", Float, 12},
        {"ZKOEF", Float, 3}, {"POCI", Int, 11},   {"TYPST", Int, 3},     {"ZDD", Bool, 1},     {"PROF", Bool, 1},
    };
    const std::vector<Use> pohyby = {
        {"POLOZKA", Str, 15}, {"CDOKL", Str, 15}, {"POPIS", Str, 40}, {"FIRMA", Str, 15}, {"AUTOR", Str, 15},
        {"SKLAD", Str, 28},   {"JEDN", Str, 3},   {"typM", Str, 2},   {"POZN", Str, 40},  {"TYPD", Str, 1},
        {"TYPP", Str, 1},     {"FLAG", Str, 1},   {"DATUM", Date, 8}, {"CAS", Str, 11},   {"NC", Float, 12},
        {"MC", Float, 12},    {"PC", Float, 12},  {"KS", Float, 11},  {"DC", Float, 12},  {"DN", Int, 3},
    };
    // The archive tables share the list of their current table, because both are filled with the
    // same fields. A pointer avoids copying the lists, which outlive this map within the test.
    const std::map<std::string, const std::vector<Use>*> uses = {
        {"ADRESY", &adresy}, {"UZIVATEL", &uzivatel}, {"UHRADY", &uhrady},  {"EVIDENCE", &evidence},
        {"EVIDENCE_ARC", &evidence}, {"POHYBY", &pohyby}, {"POHYBY_ARC", &pohyby},
    };
    // The type letter that each setter needs in the table.
    const std::map<Setter, std::string> types = {{Str, "C"}, {Memo, "M"}, {Int, "N"}, {Float, "N"}, {Date, "D"}, {Bool, "L"}};

    const auto seen = ReadWithDbfread(kTables);
    for (const auto& [table, list] : uses) {
        // Guards the at() below, and ends the test, so later tables are then not looked at.
        ASSERT_EQ(seen.count(table), 1u) << table;
        const SeenTable& t = seen.at(table);
        for (const auto& use : *list) {
            SCOPED_TRACE(table + "." + use.field);
            const SeenField* f = t.Find(use.field);
            // The checks below read through the pointer, so a missing field must end the test
            // here.
            ASSERT_NE(f, nullptr) << "field missing";
            EXPECT_EQ(std::string(1, f->type), types.at(use.setter));
            // A memo field holds a reference to a block of the memo file and not the text, so its
            // width says nothing about how long a text fits.
            if (use.setter == Memo) continue;
            // For a number, the places in front of the point (sign included).
            const int width = f->type == 'N' && f->decimals > 0 ? f->length - f->decimals - 1 : f->length;
            // Wider is fine, narrower would cut an old value. A numeric field of length 15 with 2
            // decimals leaves 15 - 2 - 1 = 12 places, just enough for a minimum of 12; with length
            // 14 it would leave 11 and fail.
            EXPECT_GE(width, use.minWidth);
            // A whole number needs a field without decimals. For a Float the number of decimals is
            // left open, since only the places in front of the point are checked.
            if (use.setter == Int) {
                EXPECT_EQ(f->decimals, 0);
            }
        }
    }
}

// Runs the real tool as a separate program on definitions written into a temporary folder; each
// test gets a new folder, so no files carry over between tests.
class TemplatesTool : public ::testing::Test {
protected:
    // Returns the path of the written file in the form that Run takes.
    fs::path Write(const std::string& name, const std::string& text) {
        folder_.Write(name, text);
        return folder_.Host(name);
    }
    CommandResult Run(const fs::path& defs, const fs::path& out) {
        return RunCommand({KONVERZE_TEMPLATES_TOOL, testutil::Utf8(defs), testutil::Utf8(out)});
    }

    // Must stay declared before dir_: members are initialised in the order of declaration, and
    // dir_ asks this folder for its path.
    testutil::TempFolder folder_;
    const fs::path dir_ = folder_.Host();
};

TEST_F(TemplatesTool, WritesEachTableAndDropsAStaleMemoFile) {
    // One table with a memo field and one without, so both outcomes for the .DBT show in one run.
    const auto defs = Write("t.def", "TABLE MEMOS 0x83\nTEXT M 10\nTABLE PLAIN 0x03\nNAME C 5\n");
    const auto out = dir_ / "out" / "DEFAULT";
    fs::create_directories(out);
    // The stream is a temporary, closed at the end of this statement, so the stale file is
    // complete on disk before the tool starts.
    std::ofstream(out / "PLAIN.DBT") << "from an older definition";

    const auto result = Run(defs, out);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    EXPECT_TRUE(fs::exists(out / "MEMOS.DBF"));
    EXPECT_EQ(FileBytes(out / "MEMOS.DBT"), templates::MemoFileImage());
    // One field: the 32-byte header, one 32-byte descriptor and the terminator, 65 bytes.
    EXPECT_EQ(fs::file_size(out / "PLAIN.DBF"), 32u + 32u + 1u);
    // A .DBT left beside a table that has no memo field any more must be removed, not just left
    // unwritten.
    EXPECT_FALSE(fs::exists(out / "PLAIN.DBT"));
}

TEST_F(TemplatesTool, RefusesABrokenDefinitionAndWritesNothing) {
    // The fault is in the second table: the first must not be written either.
    const auto defs = Write("broken.def", "TABLE GOOD 3\nA C 1\nTABLE BAD 3\nA C 1\nA N 5\n");
    // Only a path: the folder is not created here, so its absence at the end shows that the tool
    // did not create it.
    const auto out = dir_ / "out";

    const auto result = Run(defs, out);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("broken.def:5: field 'A' appears twice"), std::string::npos) << result.output;
    // All definitions have to be read and checked before the first write for this to hold.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(TemplatesTool, RefusesAMissingDefinitionOrWrongArguments) {
    // The file is not created, so the tool fails on opening its input.
    auto result = Run(dir_ / "missing.def", dir_ / "out");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("cannot open"), std::string::npos) << result.output;

    // Called directly and not through Run, which would pass two arguments.
    result = RunCommand({KONVERZE_TEMPLATES_TOOL});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("usage"), std::string::npos) << result.output;
}
