// The generated files read by a Free Pascal program with the native record of each
// layout give, field by field, what our layouts read: the offsets and encodings of
// the layouts agree with the old program's own record types.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <tuple>

#include "Generated.h"
#include "RunCommand.h"
#include "tests/common/Witness.h"
#include "legacy/layouts/Fuhrady.h"
#include "legacy/layouts/Headers.h"
#include "legacy/layouts/History.h"
#include "legacy/layouts/Nadresy.h"
#include "legacy/layouts/Users.h"

namespace {

using namespace legacy::layouts;
using testutil::TempFolder;

// Pads to at least `digits` capitals and never cuts: 10 with two digits gives "0A". The buffer has
// room for the 16 digits of the largest value and the closing zero.
std::string Hex(std::uint64_t value, int digits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

// Compares a real by its bits, so rounding in a decimal printout can neither hide a difference nor
// make one: 1.0 gives 3FF0000000000000.
std::string DoubleBits(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return Hex(bits, 16);
}

// One field as the Pascal reader prints it.
std::string Show(const std::uint8_t* r, TextSlot s) {
    // The length goes first, so "ab" shows as 2:6162 and an empty text still shows, as 0:. The
    // loop takes unsigned characters because a byte such as 8A would otherwise be sign-extended
    // and print as sixteen digits.
    const std::string text = Get(r, s);
    std::string out = std::to_string(text.size()) + ":";
    for (unsigned char c : text) out += Hex(c, 2);
    return out;
}
// A six-byte real has fewer significant bits than a double, so this cast loses nothing.
std::string Show(const std::uint8_t* r, RealSlot s) { return DoubleBits(static_cast<double>(Get(r, s))); }
std::string Show(const std::uint8_t* r, DateSlot s) { return DoubleBits(Get(r, s)); }
std::string Show(const std::uint8_t* r, Int32Slot s) { return std::to_string(Get(r, s)); }
std::string Show(const std::uint8_t* r, CharSlot s) { return std::to_string(static_cast<unsigned char>(Get(r, s)[0])); }
std::string Show(const std::uint8_t* r, ByteSlot s) { return std::to_string(Get(r, s)); }
// The reader prints a Boolean's byte as stored; ours must agree on true and false.
std::string Show(const std::uint8_t* r, BoolSlot s) { return Get(r, s) ? std::to_string(r[s.offset]) : "0"; }

template <typename Layout>
std::string ShowRecord(const std::uint8_t* r) {
    std::string line;
    // The fold goes through the slots from left to right, in the order of Layout::All, and puts a
    // space after each field, the last one too. The reader's lines must have that order and that
    // closing space.
    std::apply([&](auto... slots) { ((line += Show(r, slots) + " "), ...); }, Layout::All);
    return line;
}

template <typename Layout>
void ExpectPascalReadsAsWeDo(const TempFolder& folder, const std::string& kind, const std::string& file) {
    SCOPED_TRACE(file);
    // A failed ASSERT leaves only this helper; the test then goes on to the next file.
    const CommandResult pascal = RunCommand({OLD_FILES_READER, kind, testutil::Utf8(folder.Host(file))});
    ASSERT_EQ(pascal.exitCode, 0) << pascal.output;
    std::istringstream lines(pascal.output);
    std::string first;
    std::getline(lines, first);
    const auto records = tools_tests::Records(folder, file, Layout::RecordSize);
    // Sizes are compared before any field, since a record of another length would shift all that
    // follow and bury the cause in mismatches.
    ASSERT_EQ(first, "size " + std::to_string(Layout::RecordSize) + " count " + std::to_string(records.size()))
        << "the Pascal record and the layout differ in size";
    // Without this a file of no records would pass with nothing compared.
    ASSERT_FALSE(records.empty());
    for (std::size_t n = 0; n < records.size(); ++n) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, ShowRecord<Layout>(records[n].data())) << "record " << n;
    }
}

TEST(FreePascalWitness, GeneratedFilesReadWithTheNativeRecordsAsThroughOurLayouts) {
    SKIP_WITHOUT_WITNESS("Free Pascal (OldFilesReader)");
    TempFolder folder;
    tools_tests::Generate(folder, [] {
        gendata::World w;
        // Seed and scale are fixed so that a mismatch can be repeated.
        w.seed = 2;
        w.counts = gendata::CountsAtScale(2);
        return w;
    }());
    ExpectPascalReadsAsWeDo<Fuhrady>(folder, "FUHRADY", Fuhrady::FileName);
    ExpectPascalReadsAsWeDo<Headers>(folder, "HEADERS", Headers::FileName);
    ExpectPascalReadsAsWeDo<Headers>(folder, "HEADERS", Headers::ArchiveFileName);
    ExpectPascalReadsAsWeDo<History>(folder, "HISTORY", History::FileName);
    ExpectPascalReadsAsWeDo<History>(folder, "HISTORY", History::ArchiveFileName);
    ExpectPascalReadsAsWeDo<Nadresy>(folder, "NADRESY", Nadresy::FileName);
    ExpectPascalReadsAsWeDo<Users>(folder, "USERS", Users::FileName);
}

} // namespace
