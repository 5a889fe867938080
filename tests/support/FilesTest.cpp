#include <gtest/gtest.h>

#include <filesystem>

#include "platform/File.h"
#include "support/Files.h"
#include "tests/platform/TempFolder.h"

using namespace support;
using testutil::TempFolder;

namespace {

class FilesTest : public ::testing::Test {
protected:
    TempFolder dir;
};

} // namespace

TEST_F(FilesTest, CopyDataFileCopiesEveryByte) {
    // Several copy chunks and an odd tail, every byte value present.
    std::string content;
    for (int i = 0; i < 200 * 1024 + 77; ++i) content += static_cast<char>((i * 7 + i / 256) & 0xFF);
    dir.Write("SRC.DBF", content);
    dir.Write("DST.DBF", std::string(300 * 1024, 'x'));  // longer: must be cut
    EXPECT_TRUE(CopyDataFile(dir.Win("SRC.DBF"), dir.Win("DST.DBF")));
    EXPECT_EQ(dir.Read("DST.DBF"), content);
    // Both files are released: each can now be opened exclusively.
    for (const char* name : {"SRC.DBF", "DST.DBF"}) {
        platform::File f;
        EXPECT_TRUE(f.Open(dir.Win(name), platform::Access::Read, platform::Share::Exclusive)) << name;
    }
}

TEST_F(FilesTest, CopyDataFileOfAnEmptySource) {
    dir.Write("EMPTY.DBF", "");
    EXPECT_TRUE(CopyDataFile(dir.Win("EMPTY.DBF"), dir.Win("NEW.DBF")));
    ASSERT_TRUE(std::filesystem::exists(dir.Host("NEW.DBF")));
    EXPECT_EQ(std::filesystem::file_size(dir.Host("NEW.DBF")), 0u);
}

TEST_F(FilesTest, CopyDataFileFailures) {
    dir.Write("DST.DBF", "keep");
    EXPECT_FALSE(CopyDataFile(dir.Win("MISSING.DBF"), dir.Win("DST.DBF")));
    EXPECT_EQ(dir.Read("DST.DBF"), "keep");

    dir.Write("SRC.DBF", "data");
    EXPECT_FALSE(CopyDataFile(dir.Win("SRC.DBF"), dir.Win("NO\\SUCH\\DST.DBF")));
    {
        platform::File held;
        ASSERT_TRUE(held.Open(dir.Win("DST.DBF"), platform::Access::Read, platform::Share::Exclusive));
        EXPECT_FALSE(CopyDataFile(dir.Win("SRC.DBF"), dir.Win("DST.DBF")));
    }
    // (Read once it is free: Windows refuses even readers while it is held.)
    EXPECT_EQ(dir.Read("DST.DBF"), "keep");
    // The source was released on the failing path too.
    platform::File f;
    EXPECT_TRUE(f.Open(dir.Win("SRC.DBF"), platform::Access::Read, platform::Share::Exclusive));
}

TEST_F(FilesTest, CopyDataFileFromASourceOthersHaveOpen) {
    dir.Write("SRC.DBF", "shared");
    platform::File other;
    ASSERT_TRUE(other.Open(dir.Win("SRC.DBF"), platform::Access::ReadWrite, platform::Share::DenyNone));
    EXPECT_TRUE(CopyDataFile(dir.Win("src.dbf"), dir.Win("DST.DBF")));
    EXPECT_EQ(dir.Read("DST.DBF"), "shared");
}

TEST_F(FilesTest, EraseFileFailsOnAMissingOrHeldFileNamingIt) {
    dir.Write("import.log", "x");
    EXPECT_TRUE(EraseFile(dir.Win("import.log")));
    EXPECT_FALSE(std::filesystem::exists(dir.Host("import.log")));

    dir.Write("open.log", "x");
    platform::File held;
    ASSERT_TRUE(held.Open(dir.Win("open.log"), platform::Access::Read, platform::Share::DenyNone));
    for (const char* name : {"import.log", "open.log"}) {  // missing now; held open
        const platform::Result erased = EraseFile(dir.Win(name));
        EXPECT_FALSE(erased) << name;
        EXPECT_EQ(erased.File(), dir.Win(name));
        EXPECT_FALSE(erased.What().empty()) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Host("open.log")));
}

TEST_F(FilesTest, CreateEmptyFile) {
    dir.Write("OLD", "content");
    EXPECT_TRUE(CreateEmptyFile(dir.Win("OLD")));
    EXPECT_EQ(dir.Read("OLD"), "");
    EXPECT_TRUE(CreateEmptyFile(dir.Win("NEW")));
    EXPECT_TRUE(std::filesystem::exists(dir.Host("NEW")));
    EXPECT_FALSE(CreateEmptyFile(dir.Win("NO\\SUCH\\NEW")));
}

TEST_F(FilesTest, AppendLineAddsCrLfAndGivesFailuresBack) {
    EXPECT_TRUE(AppendLine("první", dir.Win("import.log")));
    EXPECT_TRUE(AppendLine("", dir.Win("import.log")));
    EXPECT_TRUE(AppendLine("třetí", dir.Win("import.log")));
    EXPECT_EQ(dir.Read("import.log"), "první\r\n\r\ntřetí\r\n");
    EXPECT_FALSE(AppendLine("lost", dir.Win("NO\\SUCH\\import.log")));
    platform::File held;
    ASSERT_TRUE(held.Open(dir.Win("import.log"), platform::Access::Read, platform::Share::Exclusive));
    const platform::Result refused = AppendLine("lost", dir.Win("import.log"));
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.File(), dir.Win("import.log"));
    EXPECT_TRUE(held.Close());
    EXPECT_EQ(dir.Read("import.log"), "první\r\n\r\ntřetí\r\n");
}
