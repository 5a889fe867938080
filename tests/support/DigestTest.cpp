// The digest of the read-back check must tell apart the faults a write can make:
// a changed byte anywhere in a run, bytes cut or added, runs cut elsewhere or in
// another order.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/Digest.h"

namespace {

std::uint64_t DigestOf(const std::vector<std::string>& runs) {
    support::Digest digest;
    for (const std::string& run : runs) digest.Add(run);
    return digest.Value();
}

// Runs of every length up to a few stripes of the lanes, in the middle of others.
TEST(DigestTest, EveryChangedByteChangesTheValue) {
    for (std::size_t length = 1; length <= 100; ++length) {
        std::string run(length, '\0');
        for (std::size_t i = 0; i < length; ++i) run[i] = static_cast<char>('A' + (i * 7 + length) % 26);
        const std::uint64_t original = DigestOf({"before", run, "after"});
        for (std::size_t at = 0; at < length; ++at) {
            for (const int flip : {0x01, 0x80, 0xFF}) {
                std::string changed = run;
                changed[at] = static_cast<char>(changed[at] ^ flip);
                ASSERT_NE(DigestOf({"before", changed, "after"}), original) << "length " << length << " at " << at;
            }
        }
    }
}

TEST(DigestTest, RunsCutElsewhereShortenedLengthenedOrSwappedDigestApart) {
    // Sixteen bytes with zero bytes in them, cut into one to three runs in every way.
    const std::string bytes("ab\0\0\0\0\0\0cdefgh\0\0", 16);
    std::set<std::uint64_t> values;
    std::size_t ways = 0;
    for (std::size_t a = 0; a <= bytes.size(); ++a) {
        for (std::size_t b = a; b <= bytes.size(); ++b) {
            values.insert(DigestOf({bytes.substr(0, a), bytes.substr(a, b - a), bytes.substr(b)}));
            ++ways;
        }
    }
    for (std::size_t a = 0; a <= bytes.size(); ++a) {
        values.insert(DigestOf({bytes.substr(0, a), bytes.substr(a)}));
        ++ways;
    }
    values.insert(DigestOf({bytes}));
    ++ways;
    EXPECT_EQ(values.size(), ways);

    // Zero bytes cut off or added at the end, or an empty run more.
    std::set<std::uint64_t> lengths;
    for (std::size_t n = 0; n <= 40; ++n) lengths.insert(DigestOf({std::string(n, '\0')}));
    lengths.insert(DigestOf({}));
    lengths.insert(DigestOf({"", ""}));
    EXPECT_EQ(lengths.size(), 43u);

    // Two records in the other order.
    const std::string first(279, 'x');
    std::string second = first;
    second[100] = 'y';
    EXPECT_NE(DigestOf({first, second}), DigestOf({second, first}));
}

} // namespace
