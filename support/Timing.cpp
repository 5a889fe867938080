#include "support/Timing.h"

#include <chrono>
#include <thread>

#include "platform/Clock.h"

namespace support {

std::int32_t TickDifference(std::uint32_t now, std::uint32_t start) {
    // Unsigned subtraction wraps modulo 2^32; reading the result as signed gives
    // the elapsed time for any wait shorter than 2^31 ms.
    return static_cast<std::int32_t>(now - start);
}

void WaitTicks(std::int32_t milliseconds, const std::function<std::uint32_t()>& tickCount,
               const std::function<void()>& betweenReadings) {
    const std::uint32_t start = tickCount();
    while (TickDifference(tickCount(), start) < milliseconds) betweenReadings();
}

void Delay(std::int32_t milliseconds) {
    WaitTicks(milliseconds, platform::TickCount, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

void BusyWait(std::int32_t milliseconds) {
    WaitTicks(milliseconds, platform::TickCount, [] { std::this_thread::yield(); });
}

} // namespace support
