// The flush beside the writes: the writes go on while it runs, and a flush that
// failed is given by the next Settle, once, even when later flushes succeed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/File.h"
#include "platform/FlushBehind.h"
#include "TempFolder.h"

using platform::Access;
using platform::File;
using platform::FlushBehind;
using platform::Share;
using testutil::TempFolder;

TEST(FlushBehind, FlushesBesideTheWritesAndSettlesClean) {
    TempFolder dir;
    dir.Write("F", "");
    File f;
    ASSERT_TRUE(f.Open(dir.Win("F"), Access::ReadWrite, Share::Exclusive));
    FlushBehind flusher;
    EXPECT_TRUE(flusher.Settle());  // nothing asked for yet
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        const std::string block(4096, static_cast<char>('a' + i % 26));
        ASSERT_TRUE(f.WriteAt(static_cast<std::int64_t>(expected.size()), block.data(), block.size()));
        expected += block;
        flusher.Request(f);
    }
    EXPECT_TRUE(flusher.Settle());
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(dir.Read("F"), expected);
}

// A file that cannot be flushed (here: a handle not open) stands for a disk that
// failed: the failure waits for Settle, later flushes that succeed do not hide it,
// and it is given once.
TEST(FlushBehind, FailureIsKeptUntilSettleAndGivenOnce) {
    TempFolder dir;
    dir.Write("F", "x");
    File closed, file;
    ASSERT_TRUE(file.Open(dir.Win("F"), Access::ReadWrite, Share::Exclusive));
    FlushBehind flusher;
    flusher.Request(closed);
    // Pauses between the requests let each flush end, so that the next one runs.
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        flusher.Request(file);
    }
    EXPECT_FALSE(flusher.Settle());
    EXPECT_TRUE(flusher.Settle());
    flusher.Request(file);
    EXPECT_TRUE(flusher.Settle());
}
