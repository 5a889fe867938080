// The agenda lock and the flushes: the lock refuses a second holder in this and in
// another process and goes with a process that is killed; flushes reach the test
// point and report a file that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "platform/FileLock.h"
#include "platform/Flush.h"
#include "platform/Folders.h"
#include "platform/TestPoints.h"
#include "tests/platform/SecondProcess.h"
#include "tests/platform/TempFolder.h"

namespace {

using platform::FileLock;
using testutil::TempFolder;

TEST(FileLock, OneHolderAtATimeAndTheFileGoesWithTheLock) {
    TempFolder dir;
    const std::string path = dir.Win("PREVOD.LCK");
    FileLock first;
    ASSERT_EQ(first.Acquire(path), FileLock::Acquired::Locked);
    EXPECT_TRUE(first.Held());
    FileLock second;
    EXPECT_EQ(second.Acquire(path), FileLock::Acquired::Busy);
    EXPECT_FALSE(second.Held());

    first.Release();
    EXPECT_FALSE(std::filesystem::exists(dir.Host("PREVOD.LCK")));
    EXPECT_EQ(second.Acquire(path), FileLock::Acquired::Locked);
    second.Release();
    // A folder that is not there gives no lock, and says it is no other holder.
    EXPECT_FALSE(second.Acquire(dir.Win("MISSING\\PREVOD.LCK")));
}

TEST(FileLock, AnotherProcessIsRefusedUntilItsHolderIsKilled) {
    TempFolder dir;
    const std::string path = dir.Win("PREVOD.LCK");
    ChildProcess holder(testutil::SecondProcessArguments("--hold-lock", {path}));
    ASSERT_TRUE(holder.Started());
    std::string answer;
    ASSERT_TRUE(holder.ReadLine(answer));
    ASSERT_EQ(answer, "held");
    FileLock mine;
    EXPECT_EQ(mine.Acquire(path), FileLock::Acquired::Busy);
    {
        // And the other way round.
        ChildProcess third(testutil::SecondProcessArguments("--hold-lock", {path}));
        ASSERT_TRUE(third.ReadLine(answer));
        EXPECT_EQ(answer, "refused");
    }

    // Killed, not ended: the system lets go of its lock, and a leftover file means nothing.
    holder.Kill();
    holder.Wait();
    EXPECT_EQ(mine.Acquire(path), FileLock::Acquired::Locked);
}

// A look at the lock takes nothing and makes nothing: it tells whether a holder,
// in this or another process, has the lock now.
TEST(FileLock, LookAtTheLockChangesNothing) {
    TempFolder dir;
    const std::string path = dir.Win("PREVOD.LCK");
    EXPECT_FALSE(FileLock::HeldAt(path));
    EXPECT_FALSE(std::filesystem::exists(dir.Host("PREVOD.LCK")));
    {
        FileLock mine;
        ASSERT_EQ(mine.Acquire(path), FileLock::Acquired::Locked);
        EXPECT_TRUE(FileLock::HeldAt(path));
        // The look took nothing: the lock stays the holder's alone.
        EXPECT_TRUE(mine.Held());
    }
    ChildProcess holder(testutil::SecondProcessArguments("--hold-lock", {path}));
    std::string answer;
    ASSERT_TRUE(holder.ReadLine(answer));
    ASSERT_EQ(answer, "held");
    EXPECT_TRUE(FileLock::HeldAt(path));
    holder.Kill();
    holder.Wait();
    // A file left by a holder that was killed is no lock.
    EXPECT_FALSE(FileLock::HeldAt(path));
    FileLock next;
    EXPECT_EQ(next.Acquire(path), FileLock::Acquired::Locked);
}

TEST(Flush, FilesAndFoldersReachTheTestPointAndMissingOnesFail) {
    TempFolder dir;
    dir.Write("T.DBF", "data");
    std::vector<std::string> flushed;
    platform::testpoints::SetHook([&](platform::testpoints::Point point, const std::string& path) {
        if (point == platform::testpoints::Point::Flush) flushed.push_back(path);
    });
    EXPECT_TRUE(platform::FlushFile(dir.Win("T.DBF")));
    EXPECT_TRUE(platform::FlushFolder(dir.Win()));
    EXPECT_FALSE(platform::FlushFile(dir.Win("MISSING.DBF")));
    EXPECT_FALSE(platform::FlushFolder(dir.Win("MISSING\\")));
    platform::testpoints::ClearHook();
    EXPECT_EQ(flushed, (std::vector<std::string>{dir.Win("T.DBF"), dir.Win(), dir.Win("MISSING.DBF"),
                                                 dir.Win("MISSING\\")}));
}

TEST(Folders, EntriesListFilesOrFoldersSorted) {
    TempFolder dir;
    dir.Write("B.jnl", "");
    dir.Write("A.DBF", "");
    dir.Write("SUB2/x", "");
    dir.Write("SUB1/y", "");
    EXPECT_EQ(platform::FolderEntries(dir.Win(), platform::EntryKind::Files),
              (std::vector<std::string>{"A.DBF", "B.jnl"}));
    EXPECT_EQ(platform::FolderEntries(dir.Win(), platform::EntryKind::Folders),
              (std::vector<std::string>{"SUB1", "SUB2"}));
    EXPECT_TRUE(platform::FolderEntries(dir.Win("MISSING\\"), platform::EntryKind::Files).empty());
}

} // namespace
