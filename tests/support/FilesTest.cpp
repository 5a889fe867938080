#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#endif

#include "platform/FailureInjection.h"
#include "platform/File.h"
#include "platform/Sha256.h"
#include "platform/TestPoints.h"
#include "support/Files.h"
#include "tests/platform/TempFolder.h"

using namespace support;
using testutil::TempFolder;

namespace {

class FilesTest : public ::testing::Test {
protected:
    TempFolder dir;
};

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

// CopyDataFile's block.
constexpr std::size_t kBlock = 1 << 20;

// Every byte value, in an order that differs from block to block.
std::string Bytes(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// The ways CopyDataFile moves bytes: inside the system where it can, through its
// buffer, which it takes while a test watches writes (counting them fails none),
// and through its two buffers while a fingerprint is made of the bytes on a thread
// of its own, which must then be the copy's.
enum class Way { InSystem, ThroughProcess, Fingerprinted };
const Way kWays[] = {Way::InSystem, Way::ThroughProcess, Way::Fingerprinted};
const char* Name(Way way) {
    return way == Way::InSystem ? "inside the system" : way == Way::ThroughProcess ? "through the process" : "fingerprinted";
}

platform::Result CopyThe(Way way, const std::string& source, const std::string& destination) {
    if (way == Way::ThroughProcess) platform::faults::CountWrites();
    platform::Sha256 fingerprint;
    platform::Result copied = CopyDataFile(source, destination, {}, way == Way::Fingerprinted ? &fingerprint : nullptr);
    platform::faults::Disarm();
    if (copied && way == Way::Fingerprinted) {
        EXPECT_EQ(fingerprint.FinishHex(), platform::FingerprintOfFile(destination).ValueOr({}).hex);
    }
    return copied;
}

TEST_F(FilesTest, CopyDataFileCopiesExactlyAcrossItsBlockSize) {
    const std::size_t sizes[] = {1, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 77};
    for (const Way way : kWays) {
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(std::string(Name(way)) + ", " + std::to_string(size) + " bytes");
            const std::string content = Bytes(size);
            dir.Write("SRC.DBF", content);
            // Longer than any source: what is beyond the copy must go.
            dir.Write("DST.DBF", std::string(3 * kBlock, 'x'));
            EXPECT_TRUE(CopyThe(way, dir.Win("SRC.DBF"), dir.Win("DST.DBF")));
            EXPECT_TRUE(dir.Read("DST.DBF") == content);
        }
    }
}

// A source that shrinks while it is copied reads short: the copy fails naming the
// source, with no system words (the system saw nothing wrong), either way.
TEST_F(FilesTest, CopyDataFileOfASourceThatShrinksMeanwhileFails) {
    for (const Way way : kWays) {
        SCOPED_TRACE(Name(way));
        dir.Write("SRC.DBF", Bytes(2 * kBlock + 77));
        bool cut = false;
        platform::testpoints::SetHook([&](platform::testpoints::Point point, const std::string& path) {
            if (cut || point != platform::testpoints::Point::Write || path != dir.Win("DST.DBF")) return;
            std::filesystem::resize_file(dir.Host("SRC.DBF"), kBlock + kBlock / 2);
            cut = true;
        });
        const platform::Result copied = CopyThe(way, dir.Win("SRC.DBF"), dir.Win("DST.DBF"));
        platform::testpoints::ClearHook();
        EXPECT_TRUE(cut);
        EXPECT_FALSE(copied);
        EXPECT_EQ(copied.File(), dir.Win("SRC.DBF"));
        EXPECT_EQ(copied.What(), "");
    }
}

// A stop is asked between two blocks, never before the first: a file of one block
// is copied without a question, and a yes ends the copy there with a failure.
TEST_F(FilesTest, CopyDataFileAsksToStopBetweenItsBlocks) {
    struct Case {
        std::size_t size;
        int stopAt;  // the question answered yes (from 1); 0 none
        int questions;
        bool copied;
    };
    const Case cases[] = {{kBlock, 0, 0, true}, {2 * kBlock + 77, 0, 2, true}, {2 * kBlock + 77, 1, 1, false},
                          {2 * kBlock + 77, 2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, stop at " + std::to_string(c.stopAt));
        const std::string content = Bytes(c.size);
        dir.Write("SRC.DBF", content);
        int asked = 0;
        const platform::Result copied =
            CopyDataFile(dir.Win("SRC.DBF"), dir.Win("DST.DBF"), [&] { return ++asked == c.stopAt; });
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(static_cast<bool>(copied), c.copied);
        if (c.copied) {
            EXPECT_TRUE(dir.Read("DST.DBF") == content);
        } else {
            EXPECT_EQ(copied.File(), dir.Win("DST.DBF"));
            EXPECT_EQ(dir.Read("DST.DBF").size(), static_cast<std::size_t>(c.stopAt) * kBlock);
        }
    }
}

#ifndef _WIN32
// Between two file systems the system may refuse to copy; the bytes then go
// through the process. The memory-backed /dev/shm stands for the other one.
TEST_F(FilesTest, CopyDataFileBetweenTwoFileSystems) {
    const std::filesystem::path other = "/dev/shm";
    if (!std::filesystem::is_directory(other)) GTEST_SKIP() << "no /dev/shm here";
    const std::filesystem::path shm = other / dir.Host().filename();
    std::filesystem::create_directory(shm);
    const std::string content = Bytes(kBlock + 5);
    dir.Write("SRC.DBF", content);
    const std::string there = testutil::WinPath(shm / "DST.DBF");
    EXPECT_TRUE(CopyDataFile(dir.Win("SRC.DBF"), there));
    EXPECT_TRUE(CopyDataFile(there, dir.Win("BACK.DBF")));
    std::filesystem::remove_all(shm);
    EXPECT_TRUE(dir.Read("BACK.DBF") == content);
}

// A write the system refuses part way (here a file size limit) fails with the
// system's words and the destination, the same either way.
TEST_F(FilesTest, CopyDataFileRefusedByTheSystemGivesItsWords) {
    dir.Write("SRC.DBF", Bytes(2 * kBlock + 77));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    for (const Way way : kWays) {
        SCOPED_TRACE(Name(way));
        rlimit limited = before;
        limited.rlim_cur = kBlock + kBlock / 2;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const platform::Result copied = CopyThe(way, dir.Win("SRC.DBF"), dir.Win("DST.DBF"));
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_FALSE(copied);
        EXPECT_EQ(copied.File(), dir.Win("DST.DBF"));
        EXPECT_EQ(copied.What(), std::strerror(EFBIG));
    }
    std::signal(SIGXFSZ, ignored);
}
#endif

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

} // namespace
