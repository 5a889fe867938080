// Stock movements: the date-time gives DATUM and CAS (the long time format of the
// settings), movements without an item are never taken, no deletion marks.
#include "ConvertFixture.h"

#include <fstream>

#include "platform/Locale.h"

namespace {

using convert::TableId;

using MovementsTest = ConvertFixture;

// Builds an expected record in which only the item, date and time vary; a test that needs another
// field to differ wraps the result in With, as the "MATICE" record does to empty FIRMA.
DbfRecord Movement(const char* item, const char* date, const char* time) {
    return Present({{"POLOZKA", item}, {"POPIS", ""}, {"FIRMA", "FIRMA"}, {"JEDN", "ks"}, {"TYPM", "PR"},
                    {"CDOKL", ""}, {"AUTOR", ""}, {"SKLAD", ""}, {"POZN", ""}, {"TYPP", "P"}, {"FLAG", "A"},
                    {"NC", "1.0"}, {"MC", "2.0"}, {"PC", "3.0"}, {"DC", "4.0"}, {"KS", "5.0"}, {"DATUM", date},
                    {"CAS", time}, {"DN", "0"}, {"TYPD", "V"}});
}

// The six numeric fields hold six different values, so a converter that swapped two of them, say
// NC 12.5 and MC 15.25, would fail the comparison.
const DbfRecord kFirstMovement = Present({{"POLOZKA", "ŠROUB M8"},
                                          {"POPIS", "Šroub s šestihrannou hlavou"},
                                          {"FIRMA", "Novák s.r.o."},
                                          {"JEDN", "ks"},
                                          {"TYPM", "PR"},
                                          {"CDOKL", "P2000001"},
                                          {"AUTOR", "jana"},
                                          {"SKLAD", "Hlavní sklad"},
                                          {"POZN", "Dodávka"},
                                          {"TYPP", "P"},
                                          {"FLAG", ""},
                                          {"NC", "12.5"},
                                          {"MC", "15.25"},
                                          {"PC", "20.0"},
                                          {"DC", "0.5"},
                                          {"KS", "100.125"},
                                          {"DATUM", "2000-03-01"},
                                          {"CAS", "14:05:09"},
                                          {"DN", "255"},
                                          {"TYPD", "V"}});

TEST_F(MovementsTest, EveryFieldAndTheTimeOfDayInTheRegionalFormat) {
    Run(TableId::Pohyby, Overwrite, false);
    // Comparing whole vectors checks the number and order of records as well as their fields.
    // Hours below ten stand without a leading zero here, "0:00:00" and "9:05:09".
    EXPECT_EQ(ReadTable("POHYBY"),
              (std::vector<DbfRecord>{kFirstMovement,
                                      With(Movement("MATICE", "1899-12-30", "0:00:00"), {{"FIRMA", ""}}),
                                      Movement("PODLOŽKA", "2000-03-01", "9:05:09")}));
    // The plain read above shows this FLAG as empty text; the raw read gives the stored byte in
    // hex, which proves that it is a zero byte and not a blank.
    EXPECT_EQ(ReadTable("POHYBY", true)[0].fields.at("FLAG"), "00");
}

TEST_F(MovementsTest, TimeFollowsTheLeadingZeroAndTwelveHourSettings) {
    // Starts from the current settings and changes five of them. They must be set before Run,
    // because the converter formats CAS while it writes the records.
    platform::RegionalSettings settings = platform::Regional();
    settings.timeLeadingZero = true;
    settings.twelveHourClock = true;
    settings.timeSeparator = '.';
    settings.timeAM = Cp("dop.");
    settings.timePM = Cp("odp.");
    platform::SetRegional(settings);
    Run(TableId::Pohyby, Overwrite, false);

    std::vector<std::string> times;
    for (const auto& record : ReadTable("POHYBY")) times.push_back(record.fields.at("CAS"));
    // In record order: 14:05:09 loses twelve hours and becomes 02 in the afternoon, midnight is
    // written as 12 and not 00, and 9 gains its leading zero.
    EXPECT_EQ(times, (std::vector<std::string>{"02.05.09 odp.", "12.00.00 dop.", "09.05.09 dop."}));
}

TEST_F(MovementsTest, ArchiveGoesToItsOwnTable) {
    // Leaving deleted records out changes nothing here, since movements carry no deletion marks.
    Run(TableId::PohybyArchiv, Overwrite, true);
    EXPECT_EQ(ReadTable("POHYBY_ARC"), (std::vector<DbfRecord>{Movement("ARCHIV", "1998-12-31", "23:59:59")}));
}

} // namespace

namespace {

// The movements keep their index up record by record, whatever its key: the
// fields it names that can be a key make the entries; without any, each entry is
// the deletion mark alone, which the log says.
TEST_F(MovementsTest, IndexKeptUpWithTheFieldsItsKeyNames) {
    // In the second case only KS counts: "X: POLOZKA" has a blank after its prefix, NEEXISTUJE is
    // no field of the table, and "Y:KS" is read without its prefix.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> keyFields;  // none: no usable field
    } cases[] = {
        {"the demo agenda's key", gendata::IndexHeader("POLOZKA,DATUM"), {"POLOZKA", "DATUM"}},
        {"a blank after the prefix, an unknown name", gendata::IndexHeader("X: POLOZKA,NEEXISTUJE,Y:KS"), {"KS"}},
        {"no usable field", gendata::IndexHeader("NEEXISTUJE,X: POLOZKA"), {}},
        {"an empty file", "", {}},
    };
    const std::string marksOnly = Cp(" - index POHYBY.idx: klíč indexu neuvádí žádné pole, podle kterého lze "
                                     "řadit; položky indexu nesou jen značku výmazu");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the index left by the previous pass. The temporary stream closes at the end of
        // this statement, so the bytes are on disk before Run opens the file.
        std::ofstream(Target("POHYBY.idx"), std::ios::binary | std::ios::trunc) << c.bytes;
        messages.clear();
        ASSERT_TRUE(Run(TableId::Pohyby, Overwrite, false));
        EXPECT_TRUE(messages.empty());
        const auto lines = TableLines();
        ASSERT_FALSE(lines.empty());
        // Checks both directions: the log must end with this line when no key field is usable, as
        // in the last two cases, and must not end with it otherwise.
        EXPECT_EQ(lines.back() == marksOnly, c.keyFields.empty());
        // The header stays as the file had it; an empty file gets zero bytes before
        // the first entry.
        EXPECT_EQ(ReadHostFile("DATA/POHYBY.idx"),
                  IndexOfRecords("POHYBY", c.bytes.empty() ? std::string(121, '\0') : c.bytes, c.keyFields));
    }
}

} // namespace
