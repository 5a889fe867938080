// Documents: payment methods as numbers, amounts from texts, one-character texts,
// flags, the memo text, no deletion marks, and the index rebuilt after the loop.
#include <filesystem>

#include "ConvertFixture.h"
#include "convert/Converters.h"

namespace {

using convert::TableId;

using DocumentsTest = ConvertFixture;

// The number 1 belongs to "převodem" and is also what a text matching no method gets, such as
// "inkaso" or the empty text. Letters after the fifth do not matter, so "kartou VISA" gives 3, but
// a leading blank does: " kartou" falls back to 1.
TEST_F(DocumentsTest, PayMethodIndexComparesTheFirstFiveLettersUpperCased) {
    const struct {
        const char* text;
        int index;
    } cases[] = {
        {"převodem", 1}, {"PŘEVODEM", 1}, {"hotově", 0},   {"dobírkou", 2}, {"kartou VISA", 3},
        {"šek", 4},      {"ka", 2},       {"inkaso", 1},   {"", 1},         {" kartou", 1},
        {"šekem", 4},    {"V HOTOVOSTI", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(convert::PayMethodIndex(convert::DefaultPayMethods(), Cp(c.text)), c.index) << c.text;
}

// The fields of documents 1 to 9 of HEADERS.DTA, all made alike but for their
// number and payment method.
DbfRecord Plain(int n, const char* method) {
    // The number goes into two fields: document 2 has CDOKL "D2" and FIRMA "FD2".
    const std::string number = "D" + std::to_string(n);
    return Present({{"FIRMA", "F" + number}, {"CDOKL", number}, {"ZAPLA", "0.0"}, {"ZPDOP", ""}, {"AUTOR", ""},
                    {"UHRA", "0.0"}, {"ADRDO", ""}, {"OBJED", ""}, {"ZPUHR", method}, {"KONST", ""},
                    {"KURZ", "1.0"}, {"MENA", ""}, {"POZN", ""}, {"TEXT", "None"}, {"CASTKA", "100.0"},
                    {"DATV", "2000-03-01"}, {"DATS", "2000-03-01"}, {"DATZ", "2000-03-01"}, {"TYPD", "F"},
                    {"ARCP", "N"}, {"POCI", "1"}, {"ZKOEF", "1"}, {"TYPST", "1"}, {"ZDD", "False"},
                    {"PROF", "False"}});
}

// Sets the same fields as Plain, because records are compared as whole maps and a field left out
// would fail. ZKOEF 255 and TYPST 200 show that bytes above 127 stay positive; read as signed they
// would be -1 and -56.
const DbfRecord kFirst = Present({{"FIRMA", "Novák s.r.o."},
                                  {"CDOKL", "FV2000001"},
                                  {"ZAPLA", "1234.5"},  // "1234,50": a comma counts as the point
                                  {"ZPDOP", "HO"},
                                  {"AUTOR", "jana"},
                                  {"UHRA", "1234.5"},
                                  {"ADRDO", "Brno"},
                                  {"OBJED", "OBJ-7"},
                                  {"ZPUHR", "1"},
                                  {"KONST", "0308"},
                                  {"KURZ", "0.0"},  // no substitute for a rate of 0 here
                                  {"MENA", "CZK"},
                                  {"POZN", "Poznámka k dokladu"},
                                  {"TEXT", "Dodávka zboží\\x0d\\x0adle objednávky č. 7"},
                                  {"CASTKA", "1234.5"},
                                  {"DATV", "2000-03-01"},
                                  {"DATS", "2000-03-15"},
                                  {"DATZ", "1899-12-30"},
                                  {"TYPD", "F"},
                                  {"ARCP", ""},
                                  {"POCI", "-123456"},
                                  {"ZKOEF", "255"},
                                  {"TYPST", "200"},
                                  {"ZDD", "True"},  // stored as 2
                                  {"PROF", "False"}});

// Document 1 has no number.
const DbfRecord kNoNumber = With(Plain(1, "1"), {{"CDOKL", ""}, {"ZDD", "True"}, {"PROF", "True"}});
// Indexed by document number, so entry 0 only fills the place. Documents 2, 3 and 4 pay "hotově",
// "dobírkou" and "kartou VISA", hence 0, 2 and 3.
const char* const kMethods[] = {"1", "1", "0", "2", "3", "4", "2", "1", "1", "1"};

// Documents 2 to 9. Document 2 has amount texts that are no number ("abc" gives 0)
// and too large for a 6-byte real ("9e99": the field shows the overflow, which
// dbfread reads as no value, never another number).
std::vector<DbfRecord> PlainDocuments() {
    std::vector<DbfRecord> records;
    for (int n = 2; n < 10; ++n) records.push_back(Plain(n, kMethods[n]));
    // Element 0 is document 2, since the loop starts there.
    records[0].fields["ZAPLA"] = "None";
    return records;
}

// Each entry is a blank mark and the number padded to 15 characters, 16 bytes in all: "FV2000001"
// gets 6 blanks behind it. A document without a number still has an entry, made of blanks alone.
// The entries follow the order of the records given, so the caller passes them in file order.
std::string IndexEntries(const std::vector<DbfRecord>& records) {
    std::string entries;
    for (const auto& r : records) {
        std::string number = r.fields.at("CDOKL");
        number.resize(15, ' ');
        entries += " " + number;
    }
    return entries;
}

TEST_F(DocumentsTest, EveryFieldOfEveryDocumentAndTheRebuiltIndex) {
    // Put there before the run, with a header and no entries. The file read at the end must have
    // the same header followed by entries for all ten documents.
    PutIndex("EVIDENCE", "CDOKL");
    Run(TableId::Doklady, Overwrite, false);

    std::vector<DbfRecord> expected{kFirst, kNoNumber};
    for (const DbfRecord& document : PlainDocuments()) expected.push_back(document);
    EXPECT_EQ(ReadTable("EVIDENCE"), expected);
    // A second reading, for bytes that the ordinary one hides. The size is asserted before raw[0]
    // and raw[2] are used; the latter is document 2, behind kFirst and kNoNumber.
    const auto raw = ReadTable("EVIDENCE", true);
    ASSERT_EQ(raw.size(), expected.size());
    // One zero byte, which the ordinary reading shows as an empty text; a blank would be "20".
    EXPECT_EQ(raw[0].fields.at("ARCP"), "00");
    // The overflow fills the whole field, 15 characters wide, with asterisks, and 2a is the code
    // of one.
    std::string stars;  // in hex
    for (int i = 0; i < 15; ++i) stars += "2a";
    EXPECT_EQ(raw[2].fields.at("ZAPLA"), stars);
    EXPECT_TRUE(messages.empty());

    const std::string bytes = ReadHostFile("DATA/EVIDENCE.idx");
    EXPECT_EQ(bytes, gendata::IndexHeader("CDOKL") + IndexEntries(expected));
}

// The option that leaves out deleted records elsewhere drops the document with the empty CDOKL
// here. It must be missing from the index as well as from the table, which leaves nine of the ten
// in both.
TEST_F(DocumentsTest, DocumentWithoutNumberLeftOutOnlyOnRequest) {
    PutIndex("EVIDENCE", "CDOKL");
    Run(TableId::Doklady, Overwrite, true);

    std::vector<DbfRecord> expected{kFirst};
    for (const DbfRecord& document : PlainDocuments()) expected.push_back(document);
    EXPECT_EQ(ReadTable("EVIDENCE"), expected);
    const std::string bytes = ReadHostFile("DATA/EVIDENCE.idx");
    EXPECT_EQ(bytes, gendata::IndexHeader("CDOKL") + IndexEntries(expected));
}

TEST_F(DocumentsTest, ArchiveGoesToItsOwnTable) {
    Run(TableId::DokladyArchiv, Overwrite, false);
    // Plain(0) serves only as a base: the "FD0" and "D0" it makes are both replaced.
    EXPECT_EQ(ReadTable("EVIDENCE_ARC"),
              (std::vector<DbfRecord>{With(Plain(0, "1"), {{"FIRMA", "FARC001"}, {"CDOKL", "ARC001"}}),
                                      With(Plain(0, "1"), {{"FIRMA", "FARC002"},
                                                           {"CDOKL", "ARC002"},
                                                           {"TEXT", "Archivní text"}})}));
    // DATA starts empty, so an EVIDENCE.DBF here could only come from this run.
    EXPECT_FALSE(std::filesystem::exists(Target("EVIDENCE.DBF")));
}

} // namespace
