/*
 * Measures the longest gaps between calls of Handled on two clocks, and offers delays that stretch
 * a run or a handling. The processor time is that of the calling thread, so one object's calls
 * must all come from the same thread.
 */
#include "PollGaps.h"

#include <algorithm>
#include <thread>

#include "platform/TestPoints.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace {

// Processor time the calling thread has used, in user and kernel mode.
std::chrono::nanoseconds ThreadTime() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return {};
    // FILETIME holds a count of 100 ns units in two 32-bit halves: high 1 and low 0 make
    // 4294967296 units, about 429 seconds.
    auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return std::chrono::nanoseconds((ticks(kernel) + ticks(user)) * 100);
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#endif
}

} // namespace

void SlowHandling() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

SlowWrites::SlowWrites() {
    platform::testpoints::SetHook([](platform::testpoints::Point point, const std::string&) {
        if (point == platform::testpoints::Point::Write) std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
}

SlowWrites::~SlowWrites() { platform::testpoints::ClearHook(); }

void PollGaps::Handled() {
    const auto now = ThreadTime();
    const auto seen = std::chrono::steady_clock::now();
    // The first handling of a stretch has nothing to compare with. Handlings at 10, 25 and 27 ms
    // leave 15 as the longest.
    if (started_) {
        longest_ = std::max(longest_, now - last_);
        longestWait_ = std::max<std::chrono::nanoseconds>(longestWait_, seen - lastSeen_);
    }
    started_ = true;
    last_ = now;
    lastSeen_ = seen;
}

