// The test hooks that make writes fail as on a full disk, and access refused.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef DeleteFile  // ours, not the Windows macro
#endif

#include "platform/FailureInjection.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "tests/platform/TempFolder.h"

using namespace platform;
using testutil::TempFolder;

namespace {

// The system's own error of the last call, as a real full disk leaves it.
void ClearSystemError() {
#ifdef _WIN32
    SetLastError(ERROR_SUCCESS);
#else
    errno = 0;
#endif
}

bool SystemErrorIsDiskFull() {
#ifdef _WIN32
    return GetLastError() == ERROR_DISK_FULL;
#else
    return errno == ENOSPC;
#endif
}

class FailureInjection : public ::testing::Test {
protected:
    void TearDown() override { faults::Disarm(); }

    // An open file of the bytes.
    File OpenWith(const std::string& name, const std::string& bytes) {
        dir.Write(name, bytes);
        File f;
        EXPECT_TRUE(f.Open(dir.Win(name), Access::ReadWrite, Share::DenyNone));
        return f;
    }

    TempFolder dir;
};

TEST_F(FailureInjection, CountedWritesFailFromTheNthOnOrOnlyOnce) {
    struct Case {
        const char* what;
        std::int64_t after;
        bool once;
        std::vector<bool> passes;  // of six one-byte writes
    } cases[] = {
        {"counting only", INT64_MAX, false, {true, true, true, true, true, true}},
        {"disk full after 2", 2, false, {true, true, false, false, false, false}},
        {"one failure, the third", 2, true, {true, true, false, true, true, true}},
        {"from the first", 0, false, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        File f = OpenWith("T.DBF", "");
        faults::Arm({{}, c.after, c.once, -1});
        std::string expected;
        for (std::size_t i = 0; i < c.passes.size(); ++i) {
            const char byte = static_cast<char>('a' + i);
            ClearSystemError();
            const bool written = static_cast<bool>(f.WriteAt(static_cast<std::int64_t>(i), &byte, 1));
            const bool diskFull = SystemErrorIsDiskFull();
            EXPECT_EQ(written, c.passes[i]) << c.what << " write " << i;
            EXPECT_EQ(diskFull, !c.passes[i]) << c.what << " write " << i;
            // A refused write leaves nothing; the gap of a later one is a zero byte.
            expected += c.passes[i] ? byte : '\0';
        }
        faults::Disarm();
        EXPECT_TRUE(f.Close());
        std::string onDisk = dir.Read("T.DBF");
        expected.resize(onDisk.size());
        EXPECT_EQ(onDisk, expected) << c.what;
        EXPECT_EQ(faults::WritesSeen(), 6) << c.what;
        EXPECT_EQ(faults::WritesFailed(), std::count(c.passes.begin(), c.passes.end(), false)) << c.what;
        // Disarmed, everything passes again.
        File g = OpenWith("U.DBF", "");
        EXPECT_TRUE(g.WriteAt(0, "x", 1));
    }
}

TEST_F(FailureInjection, OnlyFilesOfTheNamesFailAndOnlyTheirWritesCount) {
    File dbf = OpenWith("a.dbf", "");
    File dbt = OpenWith("A.DBT", "");
    File idx = OpenWith("A.idx", "");
    faults::Arm({{".DBT", ".IDX"}, 1, false, -1});
    EXPECT_TRUE(dbf.WriteAt(0, "d", 1));
    EXPECT_TRUE(dbt.WriteAt(0, "m", 1));   // first matching write passes
    EXPECT_TRUE(dbf.WriteAt(1, "d", 1));
    EXPECT_FALSE(idx.WriteAt(0, "i", 1));  // letter case aside
    EXPECT_FALSE(dbt.WriteAt(1, "m", 1));
    EXPECT_TRUE(dbf.WriteAt(2, "d", 1));
    EXPECT_EQ(faults::WritesSeen(), 3);

    faults::FailWritesTo("import.log");
    EXPECT_FALSE(AppendToFile(dir.Win("import.log"), "line\r\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.Host("import.log")));
    EXPECT_TRUE(dbf.WriteAt(3, "d", 1));
}

TEST_F(FailureInjection, SizeLimitWritesThePartBelowItAsAFileSizeLimitDoes) {
    File f = OpenWith("T.DBF", "0123");
    faults::FailWritesPast(6);
    EXPECT_TRUE(f.WriteAt(0, "ab", 2));      // in place
    EXPECT_TRUE(f.WriteAt(4, "45", 2));      // up to the limit exactly
    EXPECT_FALSE(f.WriteAt(5, "XYZ", 3));    // one byte goes in, then the failure
    EXPECT_FALSE(f.WriteAt(8, "Q", 1));      // wholly past: nothing
    EXPECT_FALSE(f.Truncate(7));             // extending past the limit
    EXPECT_TRUE(f.Truncate(5));              // cutting
    EXPECT_TRUE(f.Truncate(6));
    EXPECT_EQ(faults::WritesSeen(), 3);
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(dir.Read("T.DBF"), std::string("ab234", 5) + '\0');

    dir.Write("import.log", "12345");
    EXPECT_FALSE(AppendToFile(dir.Win("import.log"), "678"));
    EXPECT_EQ(dir.Read("import.log"), "123456");
    EXPECT_TRUE(CreateEmptyFileAt(dir.Win("new.idx")));
}

TEST_F(FailureInjection, AFullDiskStillLetsFilesShrinkAPassingErrorMayNot) {
    for (bool once : {false, true}) {
        File f = OpenWith("T.DBF", "0123456789");
        faults::Arm({{}, 0, once, -1});
        EXPECT_EQ(static_cast<bool>(f.Truncate(4)), !once) << once;
        faults::Arm({{}, 0, once, -1});
        EXPECT_FALSE(f.Truncate(20)) << once;
        faults::Arm({{}, 0, once, -1});
        EXPECT_FALSE(CreateEmptyFileAt(dir.Win("NEW.DBF"))) << once;
        faults::Disarm();
        EXPECT_FALSE(std::filesystem::exists(dir.Host("NEW.DBF")));
        EXPECT_EQ(f.Size(), once ? 10 : 4) << once;
    }
}

TEST_F(FailureInjection, ScopedFailureDisarmsAtTheEndOfItsScope) {
    File f = OpenWith("T.DBF", "");
    {
        faults::ScopedWriteFailure full(faults::WriteFailure{{}, 0, false, -1});
        EXPECT_FALSE(f.WriteAt(0, "x", 1));
    }
    EXPECT_TRUE(f.WriteAt(0, "x", 1));
}

TEST_F(FailureInjection, SilentFaultsReportTheChosenWriteAsDone) {
    // The second write to the table goes wrong and is reported as done; the others
    // pass, and so do cutting and creating files, which do not count.
    struct Case {
        faults::WriteFault fault;
        std::string onDisk;
    } cases[] = {
        {faults::WriteFault::ChangedByte, "abCDeFgh"},                        // its middle byte, 0x20 apart
        {faults::WriteFault::ShortReportedWhole, std::string("abCD\0\0gh", 8)},  // its first half only
    };
    for (const Case& c : cases) {
        File f = OpenWith("T.DBF", "");
        faults::Arm({.names = {"T.DBF"}, .after = 1, .fault = c.fault});
        EXPECT_TRUE(f.WriteAt(0, "ab", 2));
        EXPECT_TRUE(f.WriteAt(2, "CDEF", 4));
        EXPECT_TRUE(f.WriteAt(6, "gh", 2));
        EXPECT_TRUE(f.Truncate(9));
        EXPECT_TRUE(f.Truncate(8));
        EXPECT_TRUE(CreateEmptyFileAt(dir.Win("NEWT.DBF")));
        EXPECT_EQ(faults::WritesSeen(), 3);
        EXPECT_EQ(faults::WritesFailed(), 1);
        faults::Disarm();
        EXPECT_TRUE(f.Close());
        EXPECT_EQ(dir.Read("T.DBF"), c.onDisk);
    }
}

// A refused access fails what would write to the file or folder of that name (and,
// when asked, its reading) with the system's words for a refusal; other files,
// a folder that is there already and anything after the refusal ends all pass.
TEST_F(FailureInjection, RefusedAccessFailsWhatWouldWriteTheNamedFileOrFolder) {
    dir.Write("R.DBF", "r");
    dir.Write("OTHER.DBF", "o");
    const std::string refused = faults::AccessFaultText();
    EXPECT_FALSE(refused.empty());
    auto opens = [&](const std::string& name, Access access) {
        File f;
        const Result opened = f.Open(dir.Win(name), access, Share::DenyNone);
        EXPECT_TRUE(opened || opened.What() == refused) << name;
        return static_cast<bool>(opened);
    };
    for (const bool reading : {false, true}) {
        SCOPED_TRACE(reading ? "reading too" : "writing only");
        {
            const faults::ScopedAccessRefusal refusal("\\r.dbf", reading);
            EXPECT_FALSE(opens("R.DBF", Access::ReadWrite));
            EXPECT_FALSE(opens("R.DBF", Access::Write));
            EXPECT_EQ(opens("R.DBF", Access::Read), !reading);
            EXPECT_TRUE(opens("OTHER.DBF", Access::ReadWrite));
            EXPECT_EQ(CreateEmptyFileAt(dir.Win("R.DBF")).What(), refused);
        }
        EXPECT_TRUE(opens("R.DBF", Access::ReadWrite));
        EXPECT_EQ(dir.Read("R.DBF"), "r");
    }
    {
        const faults::ScopedAccessRefusal refusal("\\NEW");
        EXPECT_EQ(CreateFolder(dir.Win("NEW") + "\\").What(), refused);
        EXPECT_FALSE(std::filesystem::exists(dir.Host("NEW")));
        std::filesystem::create_directory(dir.Host("NEW"));
        EXPECT_TRUE(CreateFolder(dir.Win("NEW") + "\\"));
    }
}

// A file held as an indexer holds it: its renames and deletions are refused with
// the system's words the given number of times, then pass.
TEST_F(FailureInjection, HeldFileRefusesItsRenameAndDeletionAsOftenAsAsked) {
    dir.Write("T.jnl", "journal");
    dir.Write("OTHER.jnl", "other");
    const std::string held = faults::HeldFileText();
    EXPECT_FALSE(held.empty());
    {
        const faults::ScopedHeldFile hold("\\T.jnl", 3);
        EXPECT_EQ(DeleteFile(dir.Win("T.jnl")).What(), held);
        EXPECT_EQ(RenameFile(dir.Win("T.jnl"), dir.Win("U.jnl")).What(), held);
        // Replacing it is refused too; then they pass.
        EXPECT_EQ(RenameFile(dir.Win("OTHER.jnl"), dir.Win("T.jnl")).What(), held);
        EXPECT_EQ(faults::HeldRefusals(), 3);
        EXPECT_TRUE(RenameFile(dir.Win("T.jnl"), dir.Win("U.jnl")));
        EXPECT_TRUE(RenameFile(dir.Win("U.jnl"), dir.Win("T.jnl")));
    }
    {
        const faults::ScopedHeldFile hold("\\T.jnl");
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(DeleteFile(dir.Win("T.jnl")));
        EXPECT_TRUE(DeleteFile(dir.Win("OTHER.jnl")));
    }
    EXPECT_TRUE(DeleteFile(dir.Win("T.jnl")));
}

}  // namespace
