/*
 * Exercises legacy::Table, which reads files of fixed-size records, on real files in a temporary
 * folder. A test writes a data file, binds a table to it with Init and then opens, reads or
 * counts. It compares the buffer and the table's public state with what the bytes on disk demand,
 * and often checks through Released whether the file is still held. Failures are observed on two
 * channels: the log read back by LogLines, and the warning texts gathered in the fixture's boxes.
 * Much turns on when the table measures the file again, since LastCount can lag behind a file that
 * others change.
 */
#include "legacy/Table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/Locale.h"
#include "platform/Path.h"
#include "support/Text.h"
#include "tests/platform/TempFolder.h"

namespace {

using legacy::Table;
using testutil::TempFolder;

// The log holds its Czech text in code page 1250 while the literals here are UTF-8, so expected
// text has to be converted before it is compared byte for byte.
std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }

// Bytes 0, 1, 2, ... so that every record's content tells where it came from.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // The period of 251 shares no factor with the record size of 160, so neighbouring records
    // start differently: 0, 160, then 320 % 251 = 69. A period of 256 would repeat whole records
    // after 1280 bytes.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// Lines are numbered from 1 and the first empty one ends the list. Tests take an empty result as
// proof that nothing was reported, which means something only when logging was switched on first.
std::vector<std::string> LogLines(const TempFolder& folder) {
    std::vector<std::string> lines;
    const std::string log = folder.Read("errors.log");
    for (std::uint8_t n = 1;; ++n) {
        std::string line = support::ExtractLine(log, n);
        if (line.empty()) break;
        lines.push_back(line);
    }
    return lines;
}

// Nobody holds the file when an exclusive open succeeds.
bool Released(const std::string& winPath) {
    platform::File probe;
    // Read access is enough here: it is the exclusive share mode that collides with a handle still
    // open elsewhere, even one in this same process.
    return static_cast<bool>(probe.Open(winPath, platform::Access::Read, platform::Share::Exclusive));
}

// Supplies a folder, the settings for the tables and a record of their warnings. Tables are locals
// of the test bodies, so they are destroyed, and their files let go, before the folder member is.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.ShowWarning = [this](const std::string& text) { boxes.push_back(text); };
        // Time stamps in the log follow the regional settings. Fixing them keeps the expected
        // lines independent of the machine that runs the tests.
        platform::RegionalSettings czech;
        czech.shortDateFormat = "d.M.yyyy";
        czech.timeSeparator = ':';
        platform::SetRegional(czech);
    }
    void TearDown() override {
        // The regional settings belong to no fixture member, so without this reset they would
        // carry over into later tests.
        platform::ResetRegional();
    }
    // Every failure of the tables goes to errors.log in the test's folder.
    void LogErrors() {
        settings.ErrorLogDefault = true;
        settings.ErrorLogFile = folder.Win("errors.log");
    }

    TempFolder folder;
    // What the tables are given; their warning boxes land in `boxes`.
    legacy::TableSettings settings;
    // Kept in the order of reporting, so it can be compared directly with the lines of the log.
    std::vector<std::string> boxes;
};

TEST_F(TableTest, WholeRecordsOnlyAndEachReadAtItsPlace) {
    folder.Write("DATA.DTA", Pattern(1000));
    LogErrors();
    Table table(settings);
    ASSERT_TRUE(table.Init(folder.Win("DATA.DTA"), 160, false, false));
    EXPECT_FALSE(table.IsOpen);
    // 1000 / 160 gives 6 whole records in 960 bytes. Init has already measured this although it
    // leaves the table closed.
    EXPECT_EQ(table.LastCount, 6);
    EXPECT_EQ(table.FileName, folder.Win("DATA.DTA"));
    EXPECT_EQ(table.RecSize, 160);

    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.RecCount(), 6);
    std::string buffer(160, '\0');
    for (std::int32_t recNo : {0, 3, 5}) {
        ASSERT_TRUE(table.ReadRec(recNo, buffer.data())) << recNo;
        EXPECT_EQ(buffer, Pattern(1000).substr(static_cast<std::size_t>(recNo) * 160, 160)) << recNo;
        EXPECT_EQ(table.LastRecNo, recNo);
    }
    // The last 40 bytes are no record.
    EXPECT_FALSE(table.ReadRec(6, buffer.data()));
    // A refused number leaves LastRecNo at the last record really read, here 5 from the loop
    // above.
    EXPECT_EQ(table.LastRecNo, 5);
    EXPECT_TRUE(table.Close());
    EXPECT_TRUE(LogLines(folder).empty());
}

TEST_F(TableTest, NumbersAtOrPastTheEndAreRefusedWithoutARead) {
    struct Case {
        const char* what;
        std::size_t fileSize;
        std::int32_t recNo;
    };
    // With 320 bytes and records of 160, LastCount is 2 and the valid numbers are 0 and 1, so 2 is
    // the first one past the end.
    const std::vector<Case> cases = {
        {"empty file, record 0", 0, 0},
        {"record LastCount", 320, 2},
        {"far past the end", 320, 1000000},
        {"negative number", 320, -1},
    };
    LogErrors();
    for (const Case& c : cases) {
        folder.Write("DATA.DTA", Pattern(c.fileSize));
        Table table(settings);
        ASSERT_TRUE(table.Init(folder.Win("DATA.DTA"), 160, false, false)) << c.what;
        EXPECT_EQ(table.LastCount, static_cast<std::int32_t>(c.fileSize / 160)) << c.what;
        ASSERT_TRUE(table.Open());
        // The filler shows that a refused read leaves the caller's buffer untouched.
        std::string buffer(160, '#');
        EXPECT_FALSE(table.ReadRec(c.recNo, buffer.data())) << c.what;
        EXPECT_EQ(buffer, std::string(160, '#')) << c.what;
        EXPECT_TRUE(table.Close());
    }
    // A read that was tried and failed would have been reported.
    EXPECT_TRUE(LogLines(folder).empty());
}

TEST_F(TableTest, ClosedTableOpensForTheCallAndClosesAgain) {
    folder.Write("DATA.DTA", Pattern(480));
    Table table(settings);
    ASSERT_TRUE(table.Init(folder.Win("DATA.DTA"), 160, false, false));
    std::string buffer(160, '\0');
    // Record 2 covers bytes 320 to 479, the last of the three. The table was never opened, so
    // ReadRec has to open the file itself, and the checks below confirm that it leaves neither
    // IsOpen nor Busy set.
    ASSERT_TRUE(table.ReadRec(2, buffer.data()));
    EXPECT_EQ(buffer, Pattern(480).substr(320));
    EXPECT_FALSE(table.IsOpen);
    EXPECT_FALSE(table.Busy);
    EXPECT_TRUE(Released(folder.Win("DATA.DTA")));

    EXPECT_EQ(table.RecCount(), 3);
    EXPECT_FALSE(table.IsOpen);
    EXPECT_FALSE(table.Busy);
    EXPECT_TRUE(Released(folder.Win("DATA.DTA")));
}

TEST_F(TableTest, OpenAndCloseTwice) {
    folder.Write("DATA.DTA", Pattern(320));
    Table table(settings);
    EXPECT_TRUE(table.Init(folder.Win("DATA.DTA"), 160, false, false));
    EXPECT_TRUE(table.Close());  // closed already
    ASSERT_TRUE(table.Open());
    // A second Open reports failure but must not disturb the first: the table stays open and keeps
    // holding the file. Close is more lenient and succeeds on a table that is already closed.
    EXPECT_FALSE(table.Open());
    EXPECT_TRUE(table.IsOpen);
    EXPECT_FALSE(table.ReadOnly);
    EXPECT_FALSE(Released(folder.Win("DATA.DTA")));
    EXPECT_TRUE(table.Close());
    EXPECT_FALSE(table.IsOpen);
    EXPECT_TRUE(Released(folder.Win("DATA.DTA")));
}

TEST_F(TableTest, FileIsReleasedWhenTheOwnerForgetsToClose) {
    folder.Write("DATA.DTA", Pattern(320));
    {
        // The scope ends without a Close, so only the table's destructor can release the file.
        Table table(settings);
        EXPECT_TRUE(table.Init(folder.Win("DATA.DTA"), 160, false, false));
        ASSERT_TRUE(table.Open());
        EXPECT_FALSE(Released(folder.Win("DATA.DTA")));
    }
    EXPECT_TRUE(Released(folder.Win("DATA.DTA")));
}

TEST_F(TableTest, BindingAnOpenTableAnewReleasesTheFirstFile) {
    folder.Write("A.DTA", Pattern(320));
    folder.Write("B.DTA", Pattern(480));
    Table table(settings);
    EXPECT_TRUE(table.Init(folder.Win("A.DTA"), 160, false, false));
    ASSERT_TRUE(table.Open());
    // Init on an open table has to let go of A.DTA before it takes up B.DTA, otherwise the first
    // file would stay locked with no table referring to it. The new count is 480 / 160 = 3.
    ASSERT_TRUE(table.Init(folder.Win("B.DTA"), 160, false, false));
    EXPECT_TRUE(Released(folder.Win("A.DTA")));
    EXPECT_EQ(table.LastCount, 3);
}

TEST_F(TableTest, RecordSizeThatCannotMeasureIsReportedAsMeasuring) {
    folder.Write("DATA.DTA", Pattern(320));
    LogErrors();
    for (std::int32_t size : {0, -160}) {
        Table table(settings);
        // Init still returns true because the file itself could be opened; the failed measurement
        // shows only in LastCount being -1 and in the log. Callers therefore cannot rely on the
        // return value alone.
        EXPECT_TRUE(table.Init(folder.Win("DATA.DTA"), size, false, false)) << size;
        EXPECT_EQ(table.LastCount, -1) << size;
        std::string buffer(8, '\0');
        // Record 0 is not below a LastCount of -1, so the read measures again, fails again and is
        // refused. Nothing is copied, which is why a buffer of 8 bytes will do.
        EXPECT_FALSE(table.ReadRec(0, buffer.data())) << size;
        EXPECT_FALSE(table.IsOpen);
    }
    const std::vector<std::string> lines = LogLines(folder);
    // Each table: once in Init, once in the re-measurement of ReadRec.
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find(Cp("- Vyskytla se chyba při měření tabulky: ") + folder.Win("DATA.DTA")), std::string::npos)
            << line;
}

TEST_F(TableTest, MissingFileIsReportedTwiceAtInitWithTheExactLine) {
    LogErrors();
    settings.ErrorBoxDefault = true;
    platform::RegionalSettings regional = platform::Regional();
    regional.timeSeparator = '.';  // the user's separator, not a fixed colon
    platform::SetRegional(regional);

    Table table(settings);
    const std::string path = folder.Win("USERS.DTA");
    EXPECT_FALSE(table.Init(path, 528, false, false));
    EXPECT_EQ(table.LastCount, -1);
    EXPECT_FALSE(table.IsOpen);

    const std::vector<std::string> lines = LogLines(folder);
    ASSERT_EQ(lines.size(), 2u);
    // The stamp takes 22 characters: 10 for the date, a space, 8 for the time and 3 for the
    // separator " - ". Day and month have two digits even though the short date format is
    // d.M.yyyy. The message begins with a dash of its own, so a line contains two in a row.
    const std::regex shape(R"(\d\d\.\d\d\.\d{4} \d\d\.\d\d\.\d\d - )");
    const std::string rest = Cp("- Vyskytla se chyba při otvírání tabulky: ") + path;
    for (const std::string& line : lines) {
        ASSERT_EQ(line.size(), 22 + rest.size()) << line;
        EXPECT_TRUE(std::regex_match(line.substr(0, 22), shape)) << line;
        EXPECT_EQ(line.substr(22), rest);
    }
    // The same lines in the warning box.
    EXPECT_EQ(boxes, lines);

    // Later attempts report again: Open, and a read on the closed table.
    std::string buffer(528, '\0');
    EXPECT_FALSE(table.Open());
    EXPECT_FALSE(table.ReadRec(0, buffer.data()));
    // RecCount gives 0 for a file it cannot open, not the -1 that LastCount holds.
    EXPECT_FALSE(table.RecCount());
    // Two lines from Init and one each from Open, ReadRec and RecCount make 5.
    EXPECT_EQ(LogLines(folder).size(), 5u);
    EXPECT_FALSE(table.Busy);
}

TEST_F(TableTest, ReportingSwitchedOffOrWithoutLogFileWritesNothing) {
    struct Case {
        const char* what;
        bool reportErrors;
        std::string logFile;
    };
    const std::vector<Case> cases = {
        {"master switch off", false, folder.Win("errors.log")},
        {"no log file (the start setting)", true, ""},
    };
    for (const Case& c : cases) {
        // Logging is requested in both cases, so silence can only come from the one thing each
        // case changes.
        settings.ReportErrors = c.reportErrors;
        settings.ErrorLogDefault = true;
        settings.ErrorLogFile = c.logFile;
        Table table(settings);
        EXPECT_FALSE(table.Init(folder.Win("MISSING.DTA"), 16, false, false)) << c.what;
        EXPECT_TRUE(LogLines(folder).empty()) << c.what;
    }
    // The defaults: no box, no log, whatever fails.
    legacy::TableSettings defaults;
    // The box handler is connected even with the default settings, so a box shown by mistake would
    // land in boxes and fail the check below.
    defaults.ShowWarning = settings.ShowWarning;
    Table table(defaults);
    EXPECT_FALSE(table.Init(folder.Win("MISSING.DTA"), 16, false, false));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TableTest, IndexListPathFollowsTheDataFile) {
    struct Case {
        std::string data;
        std::string list;
    };
    // Only the exact extension .arc, in any letter case, leads to .adx; any other, or none, leads
    // to .idx. The new extension is written in lower case, whatever the case of the old one.
    const std::vector<Case> cases = {
        {"C:\\OLD\\HEADERS.arc", "C:\\OLD\\HEADERS.adx"},
        {"C:\\OLD\\HEADERS.ARC", "C:\\OLD\\HEADERS.adx"},
        {"C:\\OLD\\HISTORY.Arc", "C:\\OLD\\HISTORY.adx"},
        {"C:\\OLD\\HEADERS.DTA", "C:\\OLD\\HEADERS.idx"},
        {"C:\\OLD\\HEADERS", "C:\\OLD\\HEADERS.idx"},
        {"C:\\OLD.V2\\HEADERS", "C:\\OLD.V2\\HEADERS.idx"},  // a dot in the folder is no extension
        {"C:\\OLD\\HEADERS.arcx", "C:\\OLD\\HEADERS.idx"},
        {"HEADERS.arc", "HEADERS.adx"},
        {"C:\\OLD\\HEADERS.", "C:\\OLD\\HEADERS.idx"},
    };
    for (const Case& c : cases) EXPECT_EQ(Table::IndexListPath(c.data), c.list) << c.data;
}

TEST_F(TableTest, IndexListIsLoadedOnlyWhenAskedAndPresent) {
    folder.Write("HEADERS.ARC", Pattern(292));
    // All three line endings occur here. CR LF must count as one break, not two, and the last line
    // counts although nothing ends it.
    folder.Write("HEADERS.ADX", "first\r\nsecond\nthird\rfourth");
    folder.Write("HISTORY.DTA", Pattern(252));

    Table archive(settings);
    // The name is asked for as HEADERS.arc but stored as HEADERS.ARC, and its list as HEADERS.ADX,
    // so both must be found regardless of case.
    ASSERT_TRUE(archive.Init(folder.Win("HEADERS.arc"), 292, false, true));
    EXPECT_EQ(archive.IndexList, (std::vector<std::string>{"first", "second", "third", "fourth"}));

    Table withoutList;
    // Entries planted beforehand tell clearing from leaving alone. When a list is asked for but
    // absent, the old entries go and Init still succeeds; when it is not asked for, as with
    // notAsked below, they stay.
    withoutList.IndexList = {"left", "over"};
    ASSERT_TRUE(withoutList.Init(folder.Win("HISTORY.DTA"), 252, false, true));
    EXPECT_TRUE(withoutList.IndexList.empty());
    EXPECT_TRUE(withoutList.LoadIndex());

    Table notAsked;
    notAsked.IndexList = {"kept"};
    ASSERT_TRUE(notAsked.Init(folder.Win("HEADERS.arc"), 292, false, false));
    EXPECT_EQ(notAsked.IndexList, std::vector<std::string>{"kept"});
    EXPECT_TRUE(notAsked.LoadIndex());
}

// A file that this process may read but not write: one without write permission
// (unless the process may write it all the same, as root may), and the running
// program file, which nobody may write while it runs.
struct ReadOnlyFile {
    const char* what;
    std::filesystem::path hostPath;
};

// Tries a real open instead of looking at permission bits, because the process may have rights
// that override them. Mode r+b neither creates nor truncates the file, so the trial leaves its
// content intact.
bool Writable(const std::filesystem::path& hostPath) {
    std::FILE* f = nullptr;
#ifdef _WIN32
    f = _wfopen(hostPath.c_str(), L"r+b");
#else
    f = std::fopen(hostPath.c_str(), "r+b");
#endif
    if (f) std::fclose(f);
    return f != nullptr;
}

TEST_F(TableTest, FileThatCannotBeWrittenOpensReadOnly) {
    std::vector<ReadOnlyFile> files;
    files.push_back({"running program file", testutil::HostFromWin(platform::ProgramFilePath())});
    folder.Write("LOCKED.DTA", Pattern(640));
    std::filesystem::permissions(folder.Host("LOCKED.DTA"),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    if (!Writable(folder.Host("LOCKED.DTA"))) files.push_back({"file without write permission", folder.Host("LOCKED.DTA")});

    for (const ReadOnlyFile& f : files) {
        const std::string path = testutil::WinPath(f.hostPath);
        Table table(settings);
        ASSERT_TRUE(table.Init(path, 64, false, false)) << f.what;
        EXPECT_TRUE(table.ReadOnly) << f.what;
        // The size of the program file is not known in advance, so the expected count comes from
        // the file system, rounded down to whole records.
        EXPECT_EQ(table.LastCount, static_cast<std::int32_t>(std::filesystem::file_size(f.hostPath) / 64)) << f.what;
        ASSERT_TRUE(table.Open()) << f.what;
        EXPECT_TRUE(table.ReadOnly) << f.what;
        std::string buffer(64, '\0');
        ASSERT_TRUE(table.ReadRec(0, buffer.data())) << f.what;
        std::string head(64, '\0');
        platform::File raw;
        // The table still has the file open, so this independent read of the first 64 bytes must
        // share it.
        ASSERT_TRUE(raw.Open(path, platform::Access::Read, platform::Share::DenyNone));
        ASSERT_TRUE(raw.ReadAt(0, head.data(), head.size()));
        EXPECT_EQ(buffer, head) << f.what;
        EXPECT_TRUE(table.Close());
    }
}

TEST_F(TableTest, GrowingFileIsMeasuredAgainAndShrinkingFileIsAReadError) {
    folder.Write("DATA.DTA", Pattern(320));
    LogErrors();
    Table table(settings);
    ASSERT_TRUE(table.Init(folder.Win("DATA.DTA"), 160, false, false));
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.LastCount, 2);

    folder.Append("DATA.DTA", std::string(160, 'N'));
    std::string buffer(160, '\0');
    // Record 2 is past the LastCount of 2, which makes the table measure again before refusing. It
    // finds 480 bytes, hence 3 records, and the read goes through.
    ASSERT_TRUE(table.ReadRec(2, buffer.data()));
    EXPECT_EQ(buffer, std::string(160, 'N'));
    EXPECT_EQ(table.LastCount, 3);
    EXPECT_TRUE(LogLines(folder).empty());

    // Another program cuts the file in the middle of record 2 after it was measured.
    std::filesystem::resize_file(folder.Host("DATA.DTA"), 400);
    // 400 bytes hold records 0 and 1 and only 80 bytes of record 2. LastCount is still 3, so the
    // number passes the check and the read itself falls short. That is logged as an error, unlike
    // a number past the end, which is refused silently.
    EXPECT_FALSE(table.ReadRec(2, buffer.data()));
    const std::vector<std::string> lines = LogLines(folder);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(Cp("- Vyskytla se chyba při čtení tabulky: ")), std::string::npos);
    EXPECT_EQ(table.LastRecNo, 2);  // the last successful read
    // RecCount measures anew and gets 400 / 160 = 2, so the stale count is corrected here.
    EXPECT_EQ(table.RecCount(), 2);
}

TEST_F(TableTest, NetworkModeReopensBeforeMeasuring) {
    settings.NetworkMode = true;
    folder.Write("DATA.DTA", Pattern(320));
    Table table(settings);
    ASSERT_TRUE(table.Init(folder.Win("DATA.DTA"), 160, false, false));
    ASSERT_TRUE(table.Open());
    folder.Append("DATA.DTA", Pattern(160));
    // The table was measured at 320 bytes; the count must include the 160 appended since, and the
    // table must still be open for its caller afterwards.
    EXPECT_EQ(table.RecCount(), 3);
    EXPECT_TRUE(table.IsOpen);

    EXPECT_TRUE(table.Close());
    std::string buffer(160, '\0');
    EXPECT_TRUE(table.ReadRec(2, buffer.data()));
    EXPECT_FALSE(table.IsOpen);
    EXPECT_FALSE(table.Busy);
}

TEST_F(TableTest, ProgressFollowsReadsOfAnOpenTableOnly) {
    std::vector<int> positions;
    settings.ProgressIndicator = [&positions](int percent) { positions.push_back(percent); };
    folder.Write("DATA.DTA", Pattern(640));
    std::string buffer(160, '\0');

    Table shown(settings);
    ASSERT_TRUE(shown.Init(folder.Win("DATA.DTA"), 160, true, false));
    positions.clear();  // Init's own close may set 0
    ASSERT_TRUE(shown.Open());
    for (std::int32_t recNo = 0; recNo < 4; ++recNo) ASSERT_TRUE(shown.ReadRec(recNo, buffer.data()));
    EXPECT_TRUE(shown.Close());
    // Reading record n of 4 reports n * 100 / 4, so the last read gives 75, not 100, and Close
    // sets the indicator back to 0.
    EXPECT_EQ(positions, (std::vector<int>{0, 25, 50, 75, 0}));

    // A read on a closed table is a temporary open: the indicator stays still.
    positions.clear();
    ASSERT_TRUE(shown.ReadRec(1, buffer.data()));
    EXPECT_TRUE(positions.empty());

    // The same callback is connected, but the third argument of Init is false, so this table must
    // not move the indicator.
    Table hidden(settings);
    ASSERT_TRUE(hidden.Init(folder.Win("DATA.DTA"), 160, false, false));
    EXPECT_TRUE(hidden.Open());
    EXPECT_TRUE(hidden.ReadRec(1, buffer.data()));
    EXPECT_TRUE(hidden.Close());
    EXPECT_TRUE(positions.empty());
}

TEST_F(TableTest, RecordPositionsStayWithinSigned32Bits) {
    LogErrors();
    // Sparse files: nothing is written but the length.
    folder.Write("LAST.DTA", "");
    // With records of one byte the count equals the size, so 2147483647 bytes give the largest
    // count a signed 32-bit number can hold. The last record is then 2147483646, where the Z is
    // put.
    std::filesystem::resize_file(folder.Host("LAST.DTA"), 2147483647);
    {
        platform::File f;
        ASSERT_TRUE(f.Open(folder.Win("LAST.DTA"), platform::Access::ReadWrite, platform::Share::DenyNone));
        ASSERT_TRUE(f.WriteAt(2147483646, "Z", 1));
    }
    Table largest(settings);
    ASSERT_TRUE(largest.Init(folder.Win("LAST.DTA"), 1, false, false));
    EXPECT_EQ(largest.LastCount, 2147483647);
    char last = 0;
    ASSERT_TRUE(largest.ReadRec(2147483646, &last));
    EXPECT_EQ(last, 'Z');
    EXPECT_TRUE(LogLines(folder).empty());

    // One byte more cannot be addressed: refused, not wrapped.
    folder.Write("BIG.DTA", "");
    std::filesystem::resize_file(folder.Host("BIG.DTA"), 2147483648);
    Table tooLarge(settings);
    // As with an impossible record size, Init succeeds in opening but leaves LastCount at -1. No
    // read follows, so the log has just the one line from Init.
    EXPECT_TRUE(tooLarge.Init(folder.Win("BIG.DTA"), 1, false, false));
    EXPECT_EQ(tooLarge.LastCount, -1);
    const std::vector<std::string> lines = LogLines(folder);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(Cp("měření")), std::string::npos);
}

}  // namespace
