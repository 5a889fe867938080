// Company address book: NAZEV from the address's first line, the SPOJ contact
// list, blank notes left unwritten, memo texts, deletion marks, and the index
// rebuilt after the loop.
#include "ConvertFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>


namespace {

using convert::TableId;

using AddressesTest = ConvertFixture;

DbfRecord Address(bool deleted, const char* firma) {
    return {deleted,
            {{"FIRMA", firma}, {"NAZEV", ""}, {"FADR", "None"}, {"KADR", ""}, {"KONT", ""}, {"SPOJ", "None"},
             {"UCET", ""}, {"SKUP", ""}, {"DIC", ""}, {"ICO", ""}, {"POZN", "None"}, {"LASTO", "2001-01-01"},
             {"HODNODB", "0.0"}, {"HODNDOD", "0.0"}, {"SLEVAP", "0.0"}, {"DSPF", "0"}, {"TYPST", "0"}}};
}

const std::vector<DbfRecord> kAll{
    With(Address(false, "NOVAK"),
         {{"NAZEV", "Novák s.r.o."},
          {"FADR", "Novák s.r.o.\\x0d\\x0aDlouhá 12\\x0d110 00 Praha 1"},
          {"KADR", "Krátká 3, Brno"},
          {"KONT", "Jan Novák"},
          {"SPOJ", "T|224 123 456\\x0dT|603 111 222\\x0dF|224 123 457\\x0dM|777 888 999\\x0d"
                   "E|info@novak.cz\\x0dW|www.novak.cz\\x0d"},
          {"UCET", "123456789/0800"},
          {"SKUP", "ODB"},
          {"DIC", "CZ12345678"},
          {"ICO", "12345678"},
          {"POZN", "Stálý zákazník\\x0d\\x0asleva 5 %"},
          {"LASTO", "1999-03-15"},
          {"HODNODB", "150000.5"},
          {"SLEVAP", "5.25"},
          {"DSPF", "200"},
          {"TYPST", "200"}}),
    // Starts with CR: an empty name. Only the second telephone. A note of blanks.
    With(Address(false, "JENTEL"), {{"FADR", "\\x0dDruhý řádek"}, {"SPOJ", "T|605 000 111\\x0d"}}),
    // LF alone ends no line. A blank telephone gives no line; the e-mail keeps its blanks.
    With(Address(false, "MEZERY"),
         {{"NAZEV", "Řádek 1\\x0aŘádek 2"}, {"FADR", "Řádek 1\\x0aŘádek 2"}, {"SPOJ", "E|a@b.cz  \\x0d"}}),
    Address(false, "PRAZDNA"),
    With(Address(true, "SMAZANA"), {{"NAZEV", "Smazaná firma"}, {"FADR", "Smazaná firma"}}),
};

std::string Entry(char mark, std::string firm) {
    firm.resize(15, ' ');
    return mark + firm;
}

TEST_F(AddressesTest, EveryFieldTheContactListAndTheRebuiltIndex) {
    PutIndex("ADRESY", "FIRMA");
    Run(TableId::Adresy, Overwrite, false);
    EXPECT_EQ(ReadTable("ADRESY"), kAll);
    EXPECT_TRUE(messages.empty());

    // In file order: the deleted address is the second record.
    const std::string bytes = ReadHostFile("DATA/ADRESY.idx");
    EXPECT_EQ(bytes, gendata::IndexHeader("FIRMA") + Entry(' ', "NOVAK") + Entry('*', "SMAZANA") +
                         Entry(' ', "JENTEL") + Entry(' ', "MEZERY") + Entry(' ', "PRAZDNA"));
}

TEST_F(AddressesTest, DeletedAddressLeftOutOnRequest) {
    PutIndex("ADRESY", "FIRMA");
    Run(TableId::Adresy, Overwrite, true);
    EXPECT_EQ(ReadTable("ADRESY"), std::vector<DbfRecord>(kAll.begin(), kAll.end() - 1));
    const std::string bytes = ReadHostFile("DATA/ADRESY.idx");
    EXPECT_EQ(bytes, gendata::IndexHeader("FIRMA") + Entry(' ', "NOVAK") + Entry(' ', "JENTEL") +
                         Entry(' ', "MEZERY") + Entry(' ', "PRAZDNA"));
}

} // namespace

namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Whatever key the index file holds, the address book converts: the items that
// name a character, date or number field of the table are the key, the rest are
// left out, and a key without any such field leaves no index file, which the log
// says.
TEST_F(AddressesTest, EveryReadableKeyConvertsWithTheFieldsItNames) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> keyFields;  // none: no usable field
    } cases[] = {
        {"prefixes, a memo and an empty item", gendata::IndexHeader("firma,\tX:NAZEV ,SPOJ,Y: ICO,,LASTO"),
         {"FIRMA", "NAZEV", "LASTO"}},
        {"a blank after the prefix", gendata::IndexHeader("X: NAZEV,ICO"), {"ICO"}},
        {"an unknown name", gendata::IndexHeader("NEEXISTUJE,ICO"), {"ICO"}},
        {"a memo field", gendata::IndexHeader("FADR,NAZEV"), {"NAZEV"}},
        {"a comma at the end", gendata::IndexHeader("NAZEV,"), {"NAZEV"}},
        {"a header cut after its key", gendata::IndexHeader("FIRMA").substr(0, 60), {"FIRMA"}},
        {"no usable field", gendata::IndexHeader("FADR,NEEXISTUJE,X: ICO"), {}},
        {"an empty key", std::string(121, '\0'), {}},
        {"an empty file", "", {}},
    };
    const std::string removed = Cp(" - index ADRESY.idx: klíč indexu neuvádí žádné pole, podle kterého lze řadit; "
                                   "soubor indexu byl odstraněn");
    const std::string wouldRemove = Cp(" - index ADRESY.idx: klíč indexu neuvádí žádné pole, podle kterého lze "
                                       "řadit; soubor indexu by se odstranil");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Target("ADRESY.idx"), std::ios::binary | std::ios::trunc) << c.bytes;
        const bool keyless = c.keyFields.empty();
        const TrialLines trial = TrialOf(MakeJob(Overwrite, false), {TableId::Adresy});
        EXPECT_TRUE(trial.complete);
        EXPECT_EQ(HasLine(trial.lines, wouldRemove), keyless);

        messages.clear();
        ASSERT_TRUE(Run(TableId::Adresy, Overwrite, false));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(ReadTable("ADRESY"), kAll);
        auto expectedLines = Converted(Cp("Probíhá import adres ..."), 5, 5);
        if (keyless) expectedLines.push_back(removed);
        EXPECT_EQ(TableLines(), expectedLines);
        if (keyless) {
            EXPECT_FALSE(std::filesystem::exists(Target("ADRESY.idx")));
        } else {
            const std::string key = c.bytes.substr(0, c.bytes.find('\0'));
            EXPECT_EQ(ReadHostFile("DATA/ADRESY.idx"), IndexOfRecords("ADRESY", gendata::IndexHeader(key), c.keyFields));
        }
    }
}

} // namespace
