#include "support/Timing.h"

#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/Ui.h"

namespace support {

std::int32_t TickDifference(std::uint32_t now, std::uint32_t start) {
    // Unsigned subtraction wraps modulo 2^32; reading the result as signed gives
    // the elapsed time for any wait shorter than 2^31 ms.
    return static_cast<std::int32_t>(now - start);
}

void WaitTicks(std::int32_t milliseconds, bool pollAtLeastOnce, const std::function<std::uint32_t()>& tickCount,
               const std::function<void()>& poll, const std::function<void()>& betweenPolls) {
    const std::uint32_t start = tickCount();
    if (pollAtLeastOnce) poll();
    while (TickDifference(tickCount(), start) < milliseconds) {
        betweenPolls();
        poll();
    }
}

void Delay(std::int32_t milliseconds) {
    // Sleeping a millisecond between polls keeps the window as lively as spinning
    // would, without holding a core for the whole wait.
    WaitTicks(milliseconds, true, platform::TickCount, [] { platform::Ui().processMessages(); },
              [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

void BusyWait(std::int32_t milliseconds) {
    // Waits of one to a few milliseconds: a sleep could overshoot them several times.
    WaitTicks(milliseconds, false, platform::TickCount, [] {}, [] { std::this_thread::yield(); });
}

} // namespace support
