// A table's files held for this process alone: other programs are kept out, this
// process works on as before, and the names can still change.
#include <gtest/gtest.h>

#include <filesystem>

#include "RunCommand.h"
#include "platform/FailureInjection.h"
#include "platform/File.h"
#include "platform/FileHold.h"
#include "platform/Flush.h"
#include "platform/Folders.h"
#include "tests/platform/SecondProcess.h"
#include "tests/platform/TempFolder.h"

using namespace platform;
using testutil::TempFolder;

namespace {

// What another program that opens the file shared, for reading or for writing,
// gets: "opened" or "refused".
std::string OtherOpens(const std::string& role, const std::string& winPath) {
    ChildProcess other(testutil::SecondProcessArguments(role, {winPath}));
    std::string answer;
    if (!other.ReadLine(answer)) return "no answer";
    other.Wait();
    return answer;
}

TEST(FileHold, KeepsOtherProgramsOutAndThisProcessIn) {
    TempFolder dir;
    dir.Write("T.DBF", "data");
    dir.Write("T.DBT", "memo");
    FileHold hold;
    // T.idx does not exist yet: it is held from its making.
    ASSERT_TRUE(hold.Claim({dir.Win("T.DBF"), dir.Win("t.dbt"), dir.Win("T.idx")}));
    for (const char* role : {"--try-read", "--try-write"}) {
        EXPECT_EQ(OtherOpens(role, dir.Win("T.DBF")), "refused") << role;
        EXPECT_EQ(OtherOpens(role, dir.Win("T.DBT")), "refused") << role;
    }
    {
        // Here every opening gets the held file, also one that asks to be alone with it.
        File a, b;
        ASSERT_TRUE(a.Open(dir.Win("T.DBF"), Access::ReadWrite, Share::Exclusive));
        ASSERT_TRUE(b.Open(dir.Win("T.DBF"), Access::Read, Share::DenyNone));
        ASSERT_TRUE(a.WriteAt(4, "+", 1));
        char read[5] = {};
        ASSERT_TRUE(b.ReadAt(0, read, 5));
        EXPECT_EQ(std::string(read, 5), "data+");
        EXPECT_TRUE(FlushFile(dir.Win("T.DBF")));
        // A name that this process still has open cannot go.
        EXPECT_FALSE(DeleteFile(dir.Win("T.DBF")));
        EXPECT_FALSE(RenameFile(dir.Win("T.DBT"), dir.Win("T.DBF")));
    }
    EXPECT_EQ(OtherOpens("--try-read", dir.Win("T.DBF")), "refused");
    ASSERT_TRUE(CreateEmptyFileAt(dir.Win("T.idx")));
    EXPECT_EQ(OtherOpens("--try-read", dir.Win("T.idx")), "refused");
    // Once closed here, a held file can be deleted, and a name renamed over.
    EXPECT_TRUE(DeleteFile(dir.Win("T.idx")));
    EXPECT_FALSE(std::filesystem::exists(dir.Host("T.idx")));
    dir.Write("T.DBT.part", "new memo");
    EXPECT_TRUE(RenameFile(dir.Win("T.DBT.part"), dir.Win("T.DBT")));
    EXPECT_EQ(OtherOpens("--try-read", dir.Win("T.DBT")), "refused");

    hold.Release();
    EXPECT_EQ(OtherOpens("--try-write", dir.Win("T.DBF")), "opened");
    EXPECT_EQ(dir.Read("T.DBF"), "data+");
    EXPECT_EQ(dir.Read("T.DBT"), "new memo");
}

// A file that may only be read (here refused as a read-only file refuses it, also
// for root) is held for reading: others are kept out all the same.
TEST(FileHold, FileThatMayOnlyBeReadIsHeldForReading) {
    TempFolder dir;
    dir.Write("T.DBF", "data");
    const faults::ScopedAccessRefusal readOnly("\\T.DBF");
    FileHold hold;
    ASSERT_TRUE(hold.Claim({dir.Win("T.DBF")}));
    File f;
    EXPECT_FALSE(f.Open(dir.Win("T.DBF"), Access::ReadWrite, Share::DenyNone));
    EXPECT_TRUE(f.Open(dir.Win("T.DBF"), Access::Read, Share::DenyNone));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(OtherOpens("--try-read", dir.Win("T.DBF")), "refused");
    EXPECT_TRUE(FlushFile(dir.Win("T.DBF")));
}

TEST(FileHold, RefusedWhileAnotherProgramHasTheFileOpen) {
    TempFolder dir;
    dir.Write("T.DBF", "data");
    dir.Write("T.DBT", "memo");
    ChildProcess holder(testutil::SecondProcessArguments("--hold-shared", {dir.Win("T.DBT")}));
    std::string answer;
    ASSERT_TRUE(holder.ReadLine(answer));
    ASSERT_EQ(answer, "held");
    FileHold hold;
    const Result claimed = hold.Claim({dir.Win("T.DBF"), dir.Win("T.DBT")});
    EXPECT_FALSE(claimed);
    EXPECT_TRUE(hold.HeldElsewhere());
    EXPECT_EQ(claimed.File(), dir.Win("T.DBT"));
    EXPECT_FALSE(claimed.What().empty());
    // Nothing stays claimed: the other file is free again.
    EXPECT_EQ(OtherOpens("--try-write", dir.Win("T.DBF")), "opened");
    holder.CloseInput();
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_TRUE(hold.Claim({dir.Win("T.DBF"), dir.Win("T.DBT")}));
    EXPECT_FALSE(hold.HeldElsewhere());
}

// Shared for reading only: other programs may read the file meanwhile; on
// Windows none may write it (POSIX has nothing that keeps a writer out: a run
// compares the file's stamp instead).
TEST(File, ShareForReadingKeepsWritersOutOnWindows) {
    TempFolder dir;
    dir.Write("OLD.DTA", "records");
    File reader;
    ASSERT_TRUE(reader.Open(dir.Win("OLD.DTA"), Access::Read, Share::DenyWrite));
    EXPECT_EQ(OtherOpens("--try-read", dir.Win("OLD.DTA")), "opened");
#ifdef _WIN32
    EXPECT_EQ(OtherOpens("--try-write", dir.Win("OLD.DTA")), "refused");
#else
    EXPECT_EQ(OtherOpens("--try-write", dir.Win("OLD.DTA")), "opened");
#endif
    EXPECT_TRUE(reader.Close());
    // And one that another program has open for writing cannot be had so.
    ChildProcess writer(testutil::SecondProcessArguments("--hold-shared", {dir.Win("OLD.DTA")}));
    std::string answer;
    ASSERT_TRUE(writer.ReadLine(answer));
    ASSERT_EQ(answer, "held");
#ifdef _WIN32
    EXPECT_FALSE(reader.Open(dir.Win("OLD.DTA"), Access::Read, Share::DenyWrite));
#else
    EXPECT_TRUE(reader.Open(dir.Win("OLD.DTA"), Access::Read, Share::DenyWrite));
#endif
    writer.CloseInput();
    writer.Wait();
}

TEST(File, StampChangesWithTheSizeAndTheLastWrite) {
    TempFolder dir;
    dir.Write("OLD.DTA", "records");
    const platform::Expected<FileStamp> first = StampOf(dir.Win("OLD.DTA"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 7);
    EXPECT_EQ(StampOf(dir.Win("old.dta")), *first);
    dir.Append("OLD.DTA", "+");
    const platform::Expected<FileStamp> grown = StampOf(dir.Win("OLD.DTA"));
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->size, 8);
    // Written back to its former size at a later time: the size alone does not tell.
    const auto later = std::filesystem::last_write_time(dir.Host("OLD.DTA")) + std::chrono::seconds(5);
    std::filesystem::resize_file(dir.Host("OLD.DTA"), 7);
    std::filesystem::last_write_time(dir.Host("OLD.DTA"), later);
    const platform::Expected<FileStamp> again = StampOf(dir.Win("OLD.DTA"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size, first->size);
    EXPECT_NE(*again, *first);
    EXPECT_FALSE(StampOf(dir.Win("MISSING.DTA")));
}

TEST(Folders, WhetherFilesCanBeMadeInAFolderIsALookOnly) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Host("DATA"));
    dir.Write("FILE", "x");
    EXPECT_TRUE(FolderWritable(dir.Win("DATA")));
    EXPECT_TRUE(FolderWritable(dir.Win("DATA\\")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Host("DATA")));
    EXPECT_FALSE(FolderWritable(dir.Win("MISSING\\")));
    EXPECT_FALSE(FolderWritable(dir.Win("FILE")));
    {
        const faults::ScopedAccessRefusal refusal("\\DATA");
        const Result refused = FolderWritable(dir.Win("DATA\\"));
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.What(), faults::AccessFaultText());
    }
}

TEST(Folders, SameEntryByIdentityNotBySpelling) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Host("DEFAULT"));
    std::filesystem::create_directories(dir.Host("DATA"));
    dir.Write("DATA/A.DBF", "a");
    EXPECT_TRUE(SameEntry(dir.Win("DEFAULT") + "\\", dir.Win("default")));
    EXPECT_TRUE(SameEntry(dir.Win("DATA\\..\\DEFAULT\\"), dir.Win("DEFAULT\\")));
    EXPECT_TRUE(SameEntry(dir.Win("DATA\\A.DBF"), dir.Win("data\\a.dbf")));
    EXPECT_FALSE(SameEntry(dir.Win("DATA\\"), dir.Win("DEFAULT\\")));
    EXPECT_FALSE(SameEntry(dir.Win("MISSING\\"), dir.Win("MISSING\\")));
#ifndef _WIN32
    // A link names the folder it leads to.
    std::filesystem::create_directory_symlink(dir.Host("DEFAULT"), dir.Host("LINK"));
    EXPECT_TRUE(SameEntry(dir.Win("LINK\\"), dir.Win("DEFAULT\\")));
#endif
}

} // namespace
