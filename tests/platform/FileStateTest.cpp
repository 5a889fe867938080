// What the system says of a file without opening its data, and the sign of life
// that refreshes a file's time of last change past the test hooks.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/FailureInjection.h"
#include "platform/File.h"
#include "platform/FileState.h"
#include "platform/TestPoints.h"
#include "tests/platform/TempFolder.h"

using namespace platform;
using testutil::TempFolder;
namespace fs = std::filesystem;

namespace {

// The library's own reading of the time of last change, in nanoseconds since 1970.
std::int64_t LibraryChangeTime(const fs::path& path) {
    const auto since = std::chrono::file_clock::to_sys(fs::last_write_time(path)).time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
}

FileState StateOf(const std::string& winPath) {
    const platform::Expected<FileState> state = LookAt(winPath);
    EXPECT_TRUE(state) << winPath;
    return state.ValueOr({});
}

TEST(FileState, FilesFoldersLinksAndWhatIsMissing) {
    TempFolder dir;
    dir.Write("T.DBF", "12345");
    const FileState file = StateOf(dir.Win("T.DBF"));
    EXPECT_TRUE(file.exists);
    EXPECT_FALSE(file.folder);
    EXPECT_FALSE(file.link);
    EXPECT_EQ(file.names, 1);
    EXPECT_EQ(file.size, 5);
    // To the second: the library may know no finer.
    EXPECT_EQ(file.changed / 1000000000, LibraryChangeTime(dir.Host("T.DBF")) / 1000000000);
    // A file held without sharing is looked at all the same.
    File held;
    ASSERT_TRUE(held.Open(dir.Win("T.DBF"), Access::ReadWrite, Share::Exclusive));
    EXPECT_EQ(StateOf(dir.Win("T.DBF")).size, 5);
    ASSERT_TRUE(held.Close());

    const FileState folder = StateOf(dir.Win());
    EXPECT_TRUE(folder.exists);
    EXPECT_TRUE(folder.folder);
    EXPECT_EQ(folder.volume, file.volume);

    EXPECT_FALSE(StateOf(dir.Win("MISSING.DBF")).exists);
    EXPECT_FALSE(StateOf(dir.Win("MISSING\\T.DBF")).exists);

    fs::create_hard_link(dir.Host("T.DBF"), dir.Host("SECOND.DBF"));
    EXPECT_EQ(StateOf(dir.Win("T.DBF")).names, 2);
    EXPECT_FALSE(StateOf(dir.Win("SECOND.DBF")).link);
#ifndef _WIN32
    fs::create_symlink(dir.Host("T.DBF"), dir.Host("LINK.DBF"));
    EXPECT_TRUE(StateOf(dir.Win("LINK.DBF")).link);
#endif
}

TEST(FileState, TimeOfChangeInLocalTime) {
    TempFolder dir;
    dir.Write("T.DBF", "x");
    // Written just now: within minutes of the local clock, whatever the zone.
    const double written = LocalDateTimeOfChange(StateOf(dir.Win("T.DBF")).changed);
    EXPECT_LT(std::abs(written - Now()), 10.0 / (24 * 60));
}

TEST(FileState, SignOfLifeMakesTheTimeNewKeepsTheBytesAndPassesTheHooks) {
    TempFolder dir;
    dir.Write("T.stav", "Konverze");
    const auto hourAgo = fs::last_write_time(dir.Host("T.stav")) - std::chrono::hours(1);
    fs::last_write_time(dir.Host("T.stav"), hourAgo);
    int points = 0;
    testpoints::SetHook([&points](testpoints::Point, const std::string&) { ++points; });
    faults::FailWritesAfter(0);
    EXPECT_TRUE(RefreshFile(dir.Win("T.stav"), "K"));
    faults::Disarm();
    testpoints::ClearHook();
    EXPECT_EQ(points, 0);
    EXPECT_EQ(dir.Read("T.stav"), "Konverze");
    EXPECT_GT(fs::last_write_time(dir.Host("T.stav")), hourAgo);
    EXPECT_FALSE(RefreshFile(dir.Win("MISSING.stav"), "K"));
}

} // namespace
