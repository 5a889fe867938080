// The generator's output: repeatable, sized by the counts asked for, and made of
// values that look like the old program's data when read through the layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Generated.h"
#include "RunCommand.h"
#include "legacy/layouts/Fuhrady.h"
#include "legacy/layouts/Headers.h"
#include "legacy/layouts/History.h"
#include "legacy/layouts/Nadresy.h"
#include "legacy/layouts/Users.h"
#include "tools/Calendar.h"

namespace {

using namespace legacy::layouts;
using testutil::TempFolder;
using tools_tests::Generate;
using tools_tests::Records;

// The counts stand in the order nadresy, users, fuhrady, headers, headersArc, history, historyArc;
// {} means no records in any file.
gendata::World WorldOf(std::uint64_t seed, gendata::Counts counts) {
    gendata::World w;
    w.seed = seed;
    w.counts = counts;
    return w;
}

// All the files of one generated folder. The case of the extensions matters where the file system
// tells it apart.
const std::vector<std::string> OldFileNames{"NADRESY.DTA", "USERS.DTA",   "FUHRADY.DTA", "HEADERS.DTA",
                                            "HEADERS.arc", "HISTORY.DTA", "HISTORY.arc"};

TEST(Generator, SameSeedGivesTheSameBytesAnotherSeedOthers) {
    TempFolder first, second, other;
    // Two runs into separate folders, so equal content comes from the seed and not from a file
    // that was left in place.
    Generate(first, WorldOf(7, gendata::CountsAtScale(2)));
    Generate(second, WorldOf(7, gendata::CountsAtScale(2)));
    Generate(other, WorldOf(8, gendata::CountsAtScale(2)));
    for (const std::string& name : OldFileNames) {
        // Without this, two empty or unwritten files would count as equal below.
        EXPECT_FALSE(first.Read(name).empty()) << name;
        EXPECT_EQ(first.Read(name), second.Read(name)) << name;
        // Each file must depend on the seed, not just the folder as a whole.
        EXPECT_NE(first.Read(name), other.Read(name)) << name;
    }
}

TEST(Generator, RecordsDoNotDependOnHowManyFollow) {
    // A larger file starts with the records of a smaller one, so a benchmark file
    // and the demo agree on their first records.
    TempFolder small, large;
    Generate(small, WorldOf(3, {5, 5, 5, 5, 5, 5, 5}));
    // Only the sixth count, history, differs. If a record drew its values from a stream whose
    // state depended on the total, the first five would change here.
    Generate(large, WorldOf(3, {5, 5, 5, 5, 5, 9, 5}));
    const std::string a = small.Read("HISTORY.DTA"), b = large.Read("HISTORY.DTA");
    // Makes sure that the larger file really has four records more; otherwise the comparison of
    // the beginnings would prove little.
    ASSERT_EQ(b.size(), 9 * History::RecordSize);
    EXPECT_EQ(b.substr(0, a.size()), a);
}

TEST(Generator, FileSizesFollowTheCounts) {
    TempFolder folder;
    // A different count for nearly every file, so mixed-up counts show in the sizes; the two zeros
    // cover files without records.
    const gendata::Counts counts{3, 0, 5, 1, 2, 7, 0};
    Generate(folder, WorldOf(1, counts));
    const std::map<std::string, std::size_t> expected{
        {"NADRESY.DTA", 3 * Nadresy::RecordSize}, {"USERS.DTA", 0},
        {"FUHRADY.DTA", 5 * Fuhrady::RecordSize}, {"HEADERS.DTA", 1 * Headers::RecordSize},
        {"HEADERS.arc", 2 * Headers::RecordSize}, {"HISTORY.DTA", 7 * History::RecordSize},
        {"HISTORY.arc", 0},
    };
    for (const auto& [name, size] : expected) {
        // A count of 0 still has to give a file, an empty one. The check also comes first because
        // file_size throws for a missing file.
        ASSERT_TRUE(std::filesystem::exists(folder.Host(name))) << name;
        EXPECT_EQ(std::filesystem::file_size(folder.Host(name)), size) << name;
    }
}

TEST(Generator, RefusesAFileBeyondWhatOldFilesMayHold) {
    TempFolder folder;
    gendata::World world = WorldOf(1, {});
    // The smallest count that is over the limit. With a limit of 1000 bytes and records of 300, it
    // would be 1000 / 300 + 1 = 4, so 1200 bytes, while 3 records still fit.
    world.counts.history = gendata::MaxOldFileBytes / static_cast<std::int64_t>(History::RecordSize) + 1;
    // The list describes the files and WriteOldFile is what writes one, so the oversized file can
    // be tried alone.
    for (const gendata::OldFile& file : gendata::OldFiles(world)) {
        if (file.name != "HISTORY.DTA") continue;
        std::string error;
        EXPECT_FALSE(gendata::WriteOldFile(folder.Host(), file, error));
        EXPECT_NE(error.find("HISTORY.DTA"), std::string::npos) << error;
        // The size is judged before the file is created, so a refusal leaves no partial file
        // behind.
        EXPECT_FALSE(std::filesystem::exists(folder.Host("HISTORY.DTA")));
    }
}

// Texts a user could have typed: within capacity, only Windows-1250 characters,
// no control characters but the line ends of multi-line texts.
void ExpectPlausibleText(const std::uint8_t* record, TextSlot slot, bool multiLine, const std::string& where) {
    // The first byte of a text slot is its length, and a length above the capacity would reach
    // into the next field. The ASSERT leaves only this function; the caller goes on with the next
    // slot.
    ASSERT_LE(record[slot.offset], slot.capacity) << where;
    // Read as unsigned: with a signed char the Czech letters from 0x80 up would be negative and
    // fail the check against 0x20.
    for (unsigned char c : Get(record, slot)) {
        const bool lineEnd = c == '\r' || c == '\n';
        EXPECT_TRUE(c >= 0x20 || (multiLine && lineEnd)) << where << ": byte " << int(c);
        // These five byte values have no character in Windows-1250.
        EXPECT_TRUE(c != 0x81 && c != 0x83 && c != 0x88 && c != 0x90 && c != 0x98) << where << ": byte " << int(c);
    }
}

// A date-time is either not set or lies in the years of the old data.
void ExpectPlausibleDate(double value, const std::string& where) {
    // 0 means that no date was set, so it is exempt from the range.
    if (value == 0) return;
    EXPECT_GE(value, gendata::DayNumber(1995, 1, 1)) << where;
    // The upper bound is excluded, so any time of day on 31 December 2004 (38352 and a fraction)
    // passes and 38353 does not.
    EXPECT_LT(value, gendata::DayNumber(2005, 1, 1)) << where;
}

// Walks over every slot listed in the layout's All, for each record. The kind of check is chosen
// from the slot's type when compiling, so a field added to All is covered without a change here.
template <typename Layout>
void ExpectPlausibleRecords(const std::vector<std::vector<std::uint8_t>>& records, const std::string& name) {
    for (std::size_t n = 0; n < records.size(); ++n) {
        const std::uint8_t* r = records[n].data();
        // The record number counts from 0 and goes into each failure message, because one run
        // covers many records.
        const std::string where = name + " record " + std::to_string(n);
        // Unpacks the tuple of slots into a parameter pack; the fold at the end then calls check
        // once for each, in order.
        std::apply(
            [&](auto... slots) {
                auto check = [&](auto slot) {
                    using S = decltype(slot);
                    // Must be if constexpr: Get returns a different type for each kind of slot,
                    // and the branches for the other kinds would not fit. Slots of a kind not
                    // named here are passed over.
                    if constexpr (std::is_same_v<S, TextSlot>) {
                        // Line ends are allowed only in three texts of the address book. The
                        // comparison goes by offset, which tells the fields of one layout apart,
                        // and needs the layout test first because other layouts can have fields at
                        // the same offsets.
                        const bool multiLine = std::is_same_v<Layout, Nadresy> &&
                                               (slot.offset == Nadresy::FADR.offset || slot.offset == Nadresy::KADR.offset ||
                                                slot.offset == Nadresy::POZN.offset);
                        ExpectPlausibleText(r, slot, multiLine, where);
                    } else if constexpr (std::is_same_v<S, DateSlot>) {
                        ExpectPlausibleDate(Get(r, slot), where);
                    } else if constexpr (std::is_same_v<S, RealSlot>) {
                        // Rules out infinities and NaN, which arbitrary bytes in a real slot could
                        // form. The size of the value is not judged, as odd rates are generated on
                        // purpose.
                        EXPECT_TRUE(std::isfinite(static_cast<double>(Get(r, slot)))) << where;
                    }
                };
                (check(slots), ...);
            },
            Layout::All);
    }
}

// A folder of generated data with a fixed seed, so the tests that ask for "some" records give the
// same answer in every run. The scale of 5 makes the files large enough for rare shapes to turn
// up; lowering it or changing the seed may leave a case without a record.
struct Sample {
    TempFolder folder;
    Sample() { Generate(folder, WorldOf(11, gendata::CountsAtScale(5))); }
    template <typename Layout>
    std::vector<std::vector<std::uint8_t>> Of(const std::string& name) const {
        // Cuts the file into records by the size of the layout, so the layout given must be the
        // one that belongs to the file name.
        return Records(folder, name, Layout::RecordSize);
    }
};

TEST(GeneratedData, EveryFieldHoldsAPlausibleValue) {
    Sample s;
    // The archives are checked with the layout of their current file, since both hold the same
    // kind of record.
    ExpectPlausibleRecords<Nadresy>(s.Of<Nadresy>("NADRESY.DTA"), "NADRESY.DTA");
    ExpectPlausibleRecords<Users>(s.Of<Users>("USERS.DTA"), "USERS.DTA");
    ExpectPlausibleRecords<Fuhrady>(s.Of<Fuhrady>("FUHRADY.DTA"), "FUHRADY.DTA");
    ExpectPlausibleRecords<Headers>(s.Of<Headers>("HEADERS.DTA"), "HEADERS.DTA");
    ExpectPlausibleRecords<Headers>(s.Of<Headers>("HEADERS.arc"), "HEADERS.arc");
    ExpectPlausibleRecords<History>(s.Of<History>("HISTORY.DTA"), "HISTORY.DTA");
    ExpectPlausibleRecords<History>(s.Of<History>("HISTORY.arc"), "HISTORY.arc");
}

// How many records satisfy the test.
template <typename Pred>
std::size_t CountOf(const std::vector<std::vector<std::uint8_t>>& records, Pred pred) {
    std::size_t n = 0;
    // The test gets a bare pointer to the start of the record, as the layout's Get and IsEmpty
    // take it.
    for (const auto& r : records) n += pred(r.data()) ? 1 : 0;
    return n;
}

TEST(GeneratedData, SomeRecordsAreMarkedDeletedOrLeftWithoutKey) {
    Sample s;
    struct Case {
        std::string name;
        std::vector<std::vector<std::uint8_t>> records;
        // Tells whether a record should be passed over. The first three files carry a deletion
        // flag; the documents and movements are recognised by an empty key field instead.
        std::function<bool(const std::uint8_t*)> skipped;
    } cases[] = {
        {"NADRESY.DTA", s.Of<Nadresy>("NADRESY.DTA"), [](const std::uint8_t* r) { return Get(r, Nadresy::Deleted) != 0; }},
        {"USERS.DTA", s.Of<Users>("USERS.DTA"), [](const std::uint8_t* r) { return Get(r, Users::Deleted) != 0; }},
        {"FUHRADY.DTA", s.Of<Fuhrady>("FUHRADY.DTA"), [](const std::uint8_t* r) { return Get(r, Fuhrady::Deleted) != 0; }},
        {"HEADERS.DTA", s.Of<Headers>("HEADERS.DTA"), [](const std::uint8_t* r) { return IsEmpty(r, Headers::CDOKL); }},
        {"HEADERS.arc", s.Of<Headers>("HEADERS.arc"), [](const std::uint8_t* r) { return IsEmpty(r, Headers::CDOKL); }},
        {"HISTORY.DTA", s.Of<History>("HISTORY.DTA"), [](const std::uint8_t* r) { return IsEmpty(r, History::POLOZKA); }},
        {"HISTORY.arc", s.Of<History>("HISTORY.arc"), [](const std::uint8_t* r) { return IsEmpty(r, History::POLOZKA); }},
    };
    for (const Case& c : cases) {
        const std::size_t skipped = CountOf(c.records, c.skipped);
        // Each file needs at least one such record, or the skipping in the converters would go
        // untested on it.
        EXPECT_GT(skipped, 0u) << c.name;
        // Fewer than a quarter may be skipped: of 40 users at most 9, since 9 * 4 = 36 is below 40
        // and 10 * 4 is not.
        EXPECT_LT(skipped * 4, c.records.size()) << c.name << ": most records are live";
    }
    // Deletion flags other than 1 occur too.
    EXPECT_GT(CountOf(s.Of<Nadresy>("NADRESY.DTA"), [](const std::uint8_t* r) { return Get(r, Nadresy::Deleted) > 1; }), 0u);
}

TEST(GeneratedData, FilesReferToTheFirmsUsersAndDocumentsOfTheOthers) {
    Sample s;
    // Filled from all records, including those marked deleted, so a reference to a deleted firm or
    // user still counts as known.
    std::set<std::string> firms, users, documents;
    for (const auto& r : s.Of<Nadresy>("NADRESY.DTA")) firms.insert(Get(r.data(), Nadresy::FIRMA));
    for (const auto& r : s.Of<Users>("USERS.DTA")) users.insert(Get(r.data(), Users::USERID));
    for (const auto& r : s.Of<Headers>("HEADERS.DTA")) documents.insert(Get(r.data(), Headers::CDOKL));
    // A set keeps equal codes once, so a repeated one would make it smaller than the number of
    // records.
    EXPECT_EQ(firms.size(), s.Of<Nadresy>("NADRESY.DTA").size()) << "firm codes are unique";

    // An empty reference is allowed; a code that is filled in must exist.
    auto known = [](const std::set<std::string>& set, const std::string& value) {
        return value.empty() || set.count(value) > 0;
    };
    for (const auto& r : s.Of<Fuhrady>("FUHRADY.DTA")) {
        EXPECT_TRUE(known(firms, Get(r.data(), Fuhrady::FIRMA))) << Get(r.data(), Fuhrady::FIRMA);
        EXPECT_TRUE(known(users, Get(r.data(), Fuhrady::AUTOR))) << Get(r.data(), Fuhrady::AUTOR);
    }
    // Only firm and user are checked for movements; their document numbers are not compared with
    // anything here.
    for (const auto& r : s.Of<History>("HISTORY.DTA")) {
        EXPECT_TRUE(known(firms, Get(r.data(), History::FIRMA))) << Get(r.data(), History::FIRMA);
        EXPECT_TRUE(known(users, Get(r.data(), History::AUTOR))) << Get(r.data(), History::AUTOR);
    }
    // A payment names a current document; a few documents had their number cleared.
    const auto payments = s.Of<Fuhrady>("FUHRADY.DTA");
    const std::size_t paidKnown = CountOf(payments, [&](const std::uint8_t* r) {
        // The empty test is needed: a document whose number was cleared puts an empty text into
        // the set, and payments without a number would then seem to match it.
        return !IsEmpty(r, Fuhrady::CDOKL) && documents.count(Get(r, Fuhrady::CDOKL)) > 0;
    });
    // More than 80 percent, written in whole numbers: of 300 payments more than 240 must match.
    // The rest leaves room for the documents with cleared numbers.
    EXPECT_GT(paidKnown * 10, payments.size() * 8);
}

TEST(GeneratedData, ValuesCoverWhatTheConvertersMustHandle) {
    Sample s;
    const auto addresses = s.Of<Nadresy>("NADRESY.DTA");
    const auto payments = s.Of<Fuhrady>("FUHRADY.DTA");
    const auto documents = s.Of<Headers>("HEADERS.DTA");
    const auto movements = s.Of<History>("HISTORY.DTA");
    auto some = [](std::size_t n) { return n > 0; };

    // Addresses over several lines, and the odd shapes of the address book.
    EXPECT_GT(CountOf(addresses, [](const std::uint8_t* r) { return Get(r, Nadresy::FADR).find("\r\n") != std::string::npos; }) * 2,
              addresses.size());
    // rfind with position 0 can only match at the start, so this asks for an address that begins
    // with a line end, that is with an empty first line.
    EXPECT_TRUE(some(CountOf(addresses, [](const std::uint8_t* r) { return Get(r, Nadresy::FADR).rfind("\r", 0) == 0; })));
    EXPECT_TRUE(some(CountOf(addresses, [](const std::uint8_t* r) {
        // A telephone made only of spaces: not empty by its length, though it shows nothing.
        const std::string t = Get(r, Nadresy::SPOJ_TEL1);
        return !t.empty() && t.find_first_not_of(' ') == std::string::npos;
    })));
    // Czech letters in Windows-1250 (ř is 0xF8 there).
    EXPECT_TRUE(some(CountOf(addresses, [](const std::uint8_t* r) { return Get(r, Nadresy::FADR).find('\xF8') != std::string::npos; })));

    // Crowns at rate 1, euros at about 25, and rates the rate check must refuse.
    EXPECT_TRUE(some(CountOf(payments, [](const std::uint8_t* r) { return Get(r, Fuhrady::MENA) == "CZK" && Get(r, Fuhrady::KURZ) == 1; })));
    EXPECT_TRUE(some(CountOf(payments, [](const std::uint8_t* r) {
        // Read as long double so that the limits below are compared without rounding the rate
        // first.
        const long double k = Get(r, Fuhrady::KURZ);
        return Get(r, Fuhrady::MENA) == "EUR" && k > 24 && k < 28;
    })));
    EXPECT_TRUE(some(CountOf(payments, [](const std::uint8_t* r) {
        // A rate of exactly 100000 belongs to the refused ones, and so does 0.
        const long double k = Get(r, Fuhrady::KURZ);
        return k <= 0 || k >= 100000;
    })));
    // A text of length 1 whose character is the 0 byte, which differs from an empty text. It is
    // built with a count because the literal "\0" would convert to an empty string.
    EXPECT_TRUE(some(CountOf(payments, [](const std::uint8_t* r) { return Get(r, Fuhrady::ZPUHR) == std::string(1, '\0'); })));

    // Payment methods by name, in more than one spelling.
    std::set<std::string> methods;
    for (const auto& r : documents) methods.insert(Get(r.data(), Headers::ZPUHR));
    // A set counts each spelling once, so many documents with the same method do not help to reach
    // 8.
    EXPECT_GE(methods.size(), 8u);
    EXPECT_TRUE(some(CountOf(documents, [](const std::uint8_t* r) { return Get(r, Headers::DATZ) == 0; })));
    // The byte is taken straight from the record, so that stored values other than 0 and 1 can be
    // seen.
    EXPECT_TRUE(some(CountOf(documents, [](const std::uint8_t* r) { return r[Headers::ZDD.offset] > 1; })));

    // Movements carry a time of day.
    EXPECT_GT(CountOf(movements, [](const std::uint8_t* r) {
                  const double t = Get(r, History::DATUM);
                  // The fraction is the time of day, so a movement at midnight counts as having
                  // none; more than half must have one.
                  return t - std::floor(t) > 0;
              }) * 2,
              movements.size());
}

TEST(GeneratorCommand, WritesTheFolderAndReportsWrongArguments) {
    TempFolder folder;
    const std::string target = testutil::Utf8(folder.Host("DATA"));
    // Runs the built program, so the way from the command line to the files is covered as a whole.
    CommandResult ok = RunCommand({KONVERZE_GENDATA, target, "--seed", "5", "--history", "3", "--agenda"});
    ASSERT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_EQ(std::filesystem::file_size(folder.Host("DATA/HISTORY.DTA")), 3 * History::RecordSize);
    // The scale was not given, so files without a count of their own keep the demo size, here 40
    // addresses.
    EXPECT_EQ(std::filesystem::file_size(folder.Host("DATA/NADRESY.DTA")), 40 * Nadresy::RecordSize);
    // Comes from --agenda. With no table beside it the index file is just its header.
    EXPECT_EQ(std::filesystem::file_size(folder.Host("DATA/POHYBY.idx")), 121u);

    CommandResult bad = RunCommand({KONVERZE_GENDATA, testutil::Utf8(folder.Host("OTHER")), "--history", "many"});
    // Wrong arguments have their own exit code, 2; a program that failed to start would give -1.
    EXPECT_EQ(bad.exitCode, 2);
    // RunCommand merges standard error into the output, so the message is found whichever of the
    // two it was written to.
    EXPECT_NE(bad.output.find("--history"), std::string::npos) << bad.output;
    // The arguments must be checked before the folder is created.
    EXPECT_FALSE(std::filesystem::exists(folder.Host("OTHER")));
}

TEST(GeneratorCommand, HelpListsTheOptionsAndWritesNothing) {
    for (const char* help : {"--help", "-h"}) {
        CommandResult shown = RunCommand({KONVERZE_GENDATA, help});
        EXPECT_EQ(shown.exitCode, 0) << shown.output;
        // An option added to the program has to be added to this list by hand to be covered.
        for (const char* option : {"--scale", "--seed", "--agenda", "--nadresy", "--users", "--fuhrady", "--headers",
                                   "--headers-arc", "--history", "--history-arc"})
            EXPECT_NE(shown.output.find(option), std::string::npos) << help << " " << option;
    }
    // Asked for beside a folder, help still writes nothing there.
    TempFolder folder;
    // Help wins over an otherwise valid command, even when it comes after the folder.
    CommandResult shown = RunCommand({KONVERZE_GENDATA, testutil::Utf8(folder.Host("DATA")), "--help"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Host("DATA")));
}

} // namespace
