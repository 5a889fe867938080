#include <gtest/gtest.h>

#include <vector>

#include "support/Timing.h"

using namespace support;

TEST(Timing, TickDifferenceAcrossTheWrap) {
    struct Case {
        std::uint32_t now, start;
        std::int32_t difference;
    };
    const Case cases[] = {
        {1200, 1000, 200},
        {1000, 1000, 0},
        {5, 0xFFFFFFFBu, 10},          // the counter wrapped in between
        {0, 0xFFFFFFFFu, 1},
        {0xFFFFFFFBu, 5, -10},         // an earlier reading
        {0x7FFFFFFFu, 0, 0x7FFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(TickDifference(c.now, c.start), c.difference) << c.now << " " << c.start;
}

namespace {

// A counter that moves one millisecond per reading, close to the wrap.
struct FakeClock {
    std::uint32_t now;
    std::vector<std::uint32_t> readings;
    std::uint32_t operator()() {
        readings.push_back(now);
        return now++;
    }
};

} // namespace

TEST(Timing, WaitEndsAfterTheTimeAcrossTheWrap) {
    for (std::uint32_t start : {0u, 0xFFFFFF9Cu, 0xFFFFFFFFu, 0x7FFFFFF0u}) {
        FakeClock clock{start, {}};
        int pauses = 0;
        WaitTicks(200, std::ref(clock), [&] { ++pauses; });
        // The last reading is the first one at or past 200 ms.
        EXPECT_EQ(TickDifference(clock.readings.back(), start), 200) << start;
        EXPECT_EQ(pauses, 199) << start;
    }
}

TEST(Timing, ZeroAndNegativeWaitsReturnAtOnce) {
    for (std::int32_t ms : {0, -1, -200}) {
        FakeClock clock{0xFFFFFFFFu, {}};
        int pauses = 0;
        WaitTicks(ms, std::ref(clock), [&] { ++pauses; });
        EXPECT_EQ(pauses, 0) << ms;
        EXPECT_EQ(clock.readings.size(), 2u) << ms;
    }
}
