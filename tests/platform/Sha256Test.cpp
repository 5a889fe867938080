// SHA-256 from the system, against the published test vectors: bytes added in
// one piece or many, a whole file read in blocks, and a file that is not there.
#include <gtest/gtest.h>

#include <string>

#include "platform/Sha256.h"
#include "tests/platform/TempFolder.h"

namespace {

TEST(Sha256, PublishedVectorsInOnePieceOrMany) {
    const struct {
        std::string bytes;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    platform::Sha256 sha;
    ASSERT_FALSE(sha.Failure().Failed()) << sha.Failure().Reason();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        sha.Add(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(sha.FinishHex(), c.hex);
        // The same object starts anew; bytes one by one give the same.
        for (const char byte : c.bytes) sha.Add(&byte, 1);
        EXPECT_EQ(sha.FinishHex(), c.hex);
    }
}

TEST(Sha256, WholeFileInBlocks) {
    testutil::TempFolder folder;
    // A million 'a': the published long vector, across the reader's blocks.
    folder.Write("a.bin", std::string(1000000, 'a'));
    const platform::Expected<platform::FileFingerprint> print = platform::FingerprintOfFile(folder.Win("a.bin"));
    ASSERT_TRUE(print) << print.Status().Reason();
    EXPECT_EQ(print->size, 1000000);
    EXPECT_EQ(print->hex, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

    const platform::Expected<platform::FileFingerprint> missing = platform::FingerprintOfFile(folder.Win("none.bin"));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.Status().What().empty());
}

} // namespace
