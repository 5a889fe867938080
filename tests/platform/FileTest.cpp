/*
 * Checks open file handles and the helpers that work on a whole file by name against real files on
 * disk. Nearly every test builds its own temporary folder, passes its Win paths to the platform
 * calls, and looks at the result through its Host paths or Read, so that the outcome is not judged
 * by the handle alone. Contents written through a handle are read back after Close. The write hook
 * and the planned write failures outlast a single handle, so the test that sets them also clears
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "RunCommand.h"
#include "platform/FailureInjection.h"
#include "platform/File.h"
#include "platform/TestPoints.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/SecondProcess.h"

using namespace platform;
using testutil::TempFolder;

namespace {

// Labels failure messages only; whatever is not Exclusive reads as shared.
const char* ShareName(Share s) {
    return s == Share::Exclusive ? "exclusive" : "shared";
}

// The names in the folder as they are written there.
std::set<std::string> Names(const TempFolder& dir) {
    // A set, because a directory iterator gives its entries in no fixed order.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Host()))
        names.insert(testutil::Utf8(entry.path().filename()));
    return names;
}

} // namespace

// Both handles belong to one process, so a lock owned by the process as a whole, such as a POSIX
// fcntl record lock, would not be enough to pass.
TEST(File, SharingConflictsBetweenTwoHandles) {
    struct Case {
        Share first, second;
        bool secondOpens;
    };
    // Exclusive on either side is a conflict: a shared handle already open also keeps out a later
    // one that wants the file alone.
    const Case cases[] = {
        {Share::DenyNone, Share::DenyNone, true},
        {Share::DenyNone, Share::Exclusive, false},
        {Share::Exclusive, Share::DenyNone, false},
        {Share::Exclusive, Share::Exclusive, false},
    };
    TempFolder dir;
    dir.Write("T.DBF", "data");
    for (const auto& c : cases) {
        // What the second handle wants to do must not change the answer, so the four cases run
        // with three kinds of access, twelve pairs in all.
        for (Access access : {Access::Read, Access::Write, Access::ReadWrite}) {
            File a, b;
            ASSERT_TRUE(a.Open(dir.Win("T.DBF"), Access::ReadWrite, c.first));
            EXPECT_EQ(static_cast<bool>(b.Open(dir.Win("T.DBF"), access, c.second)), c.secondOpens)
                << ShareName(c.first) << " then " << ShareName(c.second);
            // Once the first handle is gone, anything opens.
            EXPECT_TRUE(a.Close());
            // Close also succeeds where the second open was refused, so b starts the reopening
            // closed in either case.
            EXPECT_TRUE(b.Close());
            EXPECT_TRUE(b.Open(dir.Win("T.DBF"), access, c.second));
        }
    }
}

TEST(File, SharingHoldsAcrossProcesses) {
    TempFolder dir;
    dir.Write("T.DBF", "data");
    // Outlives the block, so the last open goes through the same handle that was refused before.
    File other;
    {
        // A second process holds the file exclusively until its input ends.
        ChildProcess holder(testutil::SecondProcessArguments("--hold-exclusively", {dir.Win("T.DBF")}));
        ASSERT_TRUE(holder.Started());
        std::string answer;
        // The second process answers only after its attempt to open, so waiting for the line
        // ensures that the file is held before the refusals are tested.
        ASSERT_TRUE(holder.ReadLine(answer));
        ASSERT_EQ(answer, "held");
        EXPECT_FALSE(other.Open(dir.Win("T.DBF"), Access::Read, Share::DenyNone));
        EXPECT_FALSE(DeleteFile(dir.Win("T.DBF")));
        // The end of its input lets the holder leave its loop and return 0; waiting for that exit
        // ensures its hold is gone before the last open.
        holder.CloseInput();
        EXPECT_EQ(holder.Wait(), 0);
    }
    EXPECT_TRUE(other.Open(dir.Win("T.DBF"), Access::Read, Share::DenyNone));
}

TEST(File, OpenFailsForMissingFilesAndFolders) {
    TempFolder dir;
    std::filesystem::create_directory(dir.Host("SUB"));
    File f;
    EXPECT_FALSE(f.Open(dir.Win("MISSING.DBF"), Access::Read, Share::DenyNone));
    // POSIX itself lets a folder be opened for reading, so this refusal has to be made on purpose.
    EXPECT_FALSE(f.Open(dir.Win("SUB"), Access::Read, Share::DenyNone));
    EXPECT_FALSE(f.IsOpen());
    // Closing a handle that never opened counts as success.
    EXPECT_TRUE(f.Close());
}

TEST(File, OpensByNameInAnyLetterCase) {
    TempFolder dir;
    dir.Write("ADRESY.DBT", "memo");
    File f;
    ASSERT_TRUE(f.Open(dir.Win("ADRESY.dbt"), Access::Read, Share::DenyNone));
    char buf[4];
    ASSERT_TRUE(f.ReadAt(0, buf, 4));
    EXPECT_EQ(std::string(buf, 4), "memo");
    EXPECT_TRUE(FileExists(dir.Win("adresy.dbt")));
}

TEST(File, PositionedReadsAndWrites) {
    TempFolder dir;
    dir.Write("F", "0123456789");
    File f;
    ASSERT_TRUE(f.Open(dir.Win("F"), Access::ReadWrite, Share::DenyNone));
    EXPECT_EQ(f.Path(), dir.Win("F"));
    EXPECT_EQ(f.Size(), 10);

    char buf[16] = {};
    ASSERT_TRUE(f.ReadAt(3, buf, 4));
    EXPECT_EQ(std::string(buf, 4), "3456");
    // A read that reaches past the end is short, hence a failure; ReadSomeAt tells how much.
    EXPECT_FALSE(f.ReadAt(8, buf, 4));
    // Of ten bytes only two lie at or after offset 8. At offset 10 the answer is a successful 0,
    // whereas a negative offset is a failure.
    EXPECT_EQ(f.ReadSomeAt(8, buf, 4), 2);
    EXPECT_EQ(f.ReadSomeAt(10, buf, 4), 0);
    EXPECT_FALSE(f.ReadSomeAt(-1, buf, 4));
    // Asking for no bytes at the very end is met in full, hence no failure.
    EXPECT_TRUE(f.ReadAt(10, buf, 0));

    ASSERT_TRUE(f.WriteAt(2, "ab", 2));
    ASSERT_TRUE(f.WriteAt(12, "XY", 2));  // past the end: the gap is zero bytes
    EXPECT_FALSE(f.WriteAt(-1, "x", 1));
    // The write of two bytes at 12 ends at 14; the refused one at -1 adds nothing.
    EXPECT_EQ(f.Size(), 14);
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(dir.Read("F"), std::string("01ab456789") + '\0' + '\0' + "XY");
}

TEST(File, WritesThroughReadOnlyHandleFail) {
    TempFolder dir;
    dir.Write("F", "abc");
    File f;
    ASSERT_TRUE(f.Open(dir.Win("F"), Access::Read, Share::DenyNone));
    EXPECT_FALSE(f.WriteAt(0, "x", 1));
    EXPECT_FALSE(f.Truncate(0));
    EXPECT_EQ(dir.Read("F"), "abc");
}

TEST(File, TruncateCutsAndExtends) {
    TempFolder dir;
    dir.Write("F", "abcdef");
    File f;
    ASSERT_TRUE(f.Open(dir.Win("F"), Access::ReadWrite, Share::Exclusive));
    ASSERT_TRUE(f.Truncate(2));
    EXPECT_EQ(f.Size(), 2);
    // Growing from 2 to 4 gives two zero bytes, not the "cd" that was cut off.
    ASSERT_TRUE(f.Truncate(4));
    EXPECT_FALSE(f.Truncate(-1));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(dir.Read("F"), std::string("ab") + '\0' + '\0');
}

TEST(File, ClosedHandleRefusesEverything) {
    File f;
    char c;
    EXPECT_FALSE(f.ReadAt(0, &c, 1));
    EXPECT_FALSE(f.ReadSomeAt(0, &c, 1));
    EXPECT_FALSE(f.WriteAt(0, &c, 1));
    EXPECT_FALSE(f.Size());
    EXPECT_FALSE(f.Truncate(0));
    // Returns nothing to check; the call must merely do no harm on a closed handle.
    f.StartWriteBack(0, 1);
    File other;
    EXPECT_EQ(f.CopyInFrom(other, 0, 1), 0u);
}

// The copy inside the system puts the bytes where they were in the source, goes no
// further than the source's end, extends the destination, and reaches the write
// point first, as WriteAt does. It leaves to the caller what it does not copy:
// everything while a test plans failing writes, which only WriteAt carries out.
TEST(File, CopyInFromCopiesToTheSamePlaceOrLeavesItToTheCaller) {
    TempFolder dir;
    dir.Write("SRC", "0123456789ABCDEFGHIJ");
    dir.Write("DST", "abcdefghijklmnop");
    File from, to;
    ASSERT_TRUE(from.Open(dir.Win("SRC"), Access::Read, Share::DenyNone));
    ASSERT_TRUE(to.Open(dir.Win("DST"), Access::Write, Share::DenyNone));
    std::vector<std::string> written;
    testpoints::SetHook([&](testpoints::Point point, const std::string& path) {
        if (point == testpoints::Point::Write) written.push_back(path);
    });
    // Takes "2345" from offset 2 of the source and puts it over "cdef" in the destination.
    const std::size_t first = to.CopyInFrom(from, 2, 4);
    // The hook refers to the local list, so it must not stay set after the test ends.
    testpoints::ClearHook();
    EXPECT_EQ(written, std::vector<std::string>{dir.Win("DST")});
    // Zero leaves the copy to the caller: the write point was still reached, but the destination
    // must be untouched.
    if (first == 0) {
        EXPECT_TRUE(to.Close());
        EXPECT_EQ(dir.Read("DST"), "abcdefghijklmnop");
        GTEST_SKIP() << "this host copies nothing inside the system";
    }
    EXPECT_EQ(first, 4u);
    // The source has 20 bytes, so only 4 of the 100 are there; the destination grows from 16 to
    // 20.
    EXPECT_EQ(to.CopyInFrom(from, 16, 100), 4u);  // up to the source's end, past the destination's
    EXPECT_EQ(to.CopyInFrom(from, 20, 4), 0u);    // at the source's end
    EXPECT_EQ(to.CopyInFrom(from, -1, 4), 0u);
    // Counting writes is enough to make the copy step aside, so "gh" at offset 6 stays.
    faults::CountWrites();
    EXPECT_EQ(to.CopyInFrom(from, 6, 2), 0u);
    faults::Disarm();
    EXPECT_TRUE(to.Close());
    EXPECT_EQ(dir.Read("DST"), "ab2345ghijklmnopGHIJ");
}

TEST(File, MovedHandleKeepsTheFileAndItsLock) {
    TempFolder dir;
    dir.Write("F", "abc");
    File a;
    ASSERT_TRUE(a.Open(dir.Win("F"), Access::Read, Share::Exclusive));
    File b(std::move(a));
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    File probe;
    // The refusal shows that the exclusive hold moved along with the handle; it ends only when c,
    // the last owner, closes.
    EXPECT_FALSE(probe.Open(dir.Win("F"), Access::Read, Share::DenyNone));
    File c;
    c = std::move(b);
    EXPECT_EQ(c.Size(), 3);
    EXPECT_TRUE(c.Close());
    EXPECT_TRUE(probe.Open(dir.Win("F"), Access::Read, Share::DenyNone));
}

TEST(File, DeleteIsRefusedWhileAnyHandleIsOpen) {
    TempFolder dir;
    for (Share share : {Share::DenyNone, Share::Exclusive}) {
        for (Access access : {Access::Read, Access::ReadWrite}) {
            // Written anew in each round, since the round ends by deleting it.
            dir.Write("F", "x");
            File f;
            ASSERT_TRUE(f.Open(dir.Win("F"), access, share));
            // Refused even for a shared, read-only handle, although POSIX by itself would remove
            // the name of an open file.
            EXPECT_FALSE(DeleteFile(dir.Win("F"))) << ShareName(share);
            EXPECT_TRUE(std::filesystem::exists(dir.Host("F")));
            EXPECT_TRUE(f.Close());
            EXPECT_TRUE(DeleteFile(dir.Win("f")));  // found in any letter case
            EXPECT_FALSE(std::filesystem::exists(dir.Host("F")));
        }
    }
    EXPECT_FALSE(DeleteFile(dir.Win("F")));
    std::filesystem::create_directory(dir.Host("SUB"));
    EXPECT_FALSE(DeleteFile(dir.Win("SUB")));
    EXPECT_TRUE(std::filesystem::exists(dir.Host("SUB")));
}

TEST(File, FileExists) {
    TempFolder dir;
    dir.Write("F.DTA", "");
    std::filesystem::create_directory(dir.Host("SUB"));
    EXPECT_TRUE(FileExists(dir.Win("F.DTA")));
    EXPECT_TRUE(FileExists(dir.Win("f.dta")));
    EXPECT_FALSE(FileExists(dir.Win("G.DTA")));
    EXPECT_FALSE(FileExists(dir.Win("SUB")));
}

TEST(File, CreateEmptyFileAt) {
    TempFolder dir;
    EXPECT_TRUE(CreateEmptyFileAt(dir.Win("NEW")));
    EXPECT_TRUE(std::filesystem::exists(dir.Host("NEW")));
    EXPECT_EQ(std::filesystem::file_size(dir.Host("NEW")), 0u);

    dir.Write("OLD", "content");
    // An existing file is emptied under the name it has, whatever letter case was asked for.
    EXPECT_TRUE(CreateEmptyFileAt(dir.Win("old")));
    EXPECT_EQ(dir.Read("OLD"), "");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"NEW", "OLD"}));  // no second file "old"

    // Missing folders on the way are not created.
    EXPECT_FALSE(CreateEmptyFileAt(dir.Win("NO\\SUCH\\FILE")));
}

TEST(File, CreateEmptyFileAtLeavesAFileHeldExclusively) {
    TempFolder dir;
    dir.Write("F", "content");
    {
        File held;
        ASSERT_TRUE(held.Open(dir.Win("F"), Access::Read, Share::Exclusive));
        EXPECT_FALSE(CreateEmptyFileAt(dir.Win("F")));
    }
    // (Read once it is free: Windows refuses even readers while it is held.)
    EXPECT_EQ(dir.Read("F"), "content");
    File shared;
    ASSERT_TRUE(shared.Open(dir.Win("F"), Access::Read, Share::DenyNone));
    EXPECT_TRUE(CreateEmptyFileAt(dir.Win("F")));
    // The open handle sees the new length, so the file was emptied in place; a new file put under
    // the name would have left this handle with the old 7 bytes on POSIX.
    EXPECT_EQ(shared.Size(), 0);
}

TEST(File, AppendToFile) {
    TempFolder dir;
    EXPECT_TRUE(AppendToFile(dir.Win("LOG"), "one\r\n"));
    // The first call created the file; this one must find it in another letter case instead of
    // starting a second.
    EXPECT_TRUE(AppendToFile(dir.Win("log"), "two\r\n"));
    EXPECT_EQ(dir.Read("LOG"), "one\r\ntwo\r\n");
    EXPECT_FALSE(AppendToFile(dir.Win("NO\\LOG"), "x"));
    File held;
    ASSERT_TRUE(held.Open(dir.Win("LOG"), Access::Read, Share::Exclusive));
    EXPECT_FALSE(AppendToFile(dir.Win("LOG"), "three\r\n"));
    EXPECT_TRUE(held.Close());
    EXPECT_EQ(dir.Read("LOG"), "one\r\ntwo\r\n");
}

TEST(File, ReadTextLinesAtEveryLineEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CR followed by LF is one line end, and a line end at the close of the text starts no further
    // line: "a\r\n" gives one line, while "\r\n" alone gives one empty line and an empty text
    // none.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
        {"\r\n", {""}},
        {"x\ty\tz\r\n", {"x\ty\tz"}},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        dir.Write("T.INI", c.text);
        EXPECT_EQ(ReadTextLines(dir.Win("T.INI")), c.lines) << c.text;
    }
    // A missing file is a failure, unlike an empty one, which gives an empty list.
    EXPECT_FALSE(ReadTextLines(dir.Win("MISSING.INI")));
}
