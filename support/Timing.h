#pragma once
#include <cstdint>
#include <functional>

namespace support {

// Waits the milliseconds while processing window messages (at least once).
void Delay(std::int32_t milliseconds);
// Waits the milliseconds without processing anything.
void BusyWait(std::int32_t milliseconds);

// Milliseconds from `start` to `now` as a signed 32-bit difference, so that a
// counter that wrapped past 2^32 in between still gives the elapsed time.
std::int32_t TickDifference(std::uint32_t now, std::uint32_t start);

// The loop behind Delay and BusyWait, with the clock and the work of one poll
// passed in: polls until the clock has moved on by `milliseconds`, at least once
// when `pollAtLeastOnce`, and calls `betweenPolls` before each further reading.
void WaitTicks(std::int32_t milliseconds, bool pollAtLeastOnce, const std::function<std::uint32_t()>& tickCount,
               const std::function<void()>& poll, const std::function<void()>& betweenPolls);

} // namespace support
