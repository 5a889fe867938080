#pragma once
#include <cstdint>
#include <functional>

namespace support {

// Waits the milliseconds, asleep between readings of the tick counter. It runs on
// the conversion's own thread: the window goes on handling its input meanwhile.
void Delay(std::int32_t milliseconds);
// Waits the milliseconds, spinning: for waits of one to a few milliseconds, which
// a sleep could overshoot several times.
void BusyWait(std::int32_t milliseconds);

// Milliseconds from `start` to `now` as a signed 32-bit difference, so that a
// counter that wrapped past 2^32 in between still gives the elapsed time.
std::int32_t TickDifference(std::uint32_t now, std::uint32_t start);

// The loop behind Delay and BusyWait, with the clock and the pause between two
// readings passed in: reads the clock until it has moved on by `milliseconds`;
// for 0 or a negative number it returns after the first reading.
void WaitTicks(std::int32_t milliseconds, const std::function<std::uint32_t()>& tickCount,
               const std::function<void()>& betweenReadings);

} // namespace support
