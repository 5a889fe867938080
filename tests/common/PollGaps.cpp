#include "PollGaps.h"

#include <algorithm>
#include <thread>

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

void PollGaps::Handled() {
    const auto now = ThreadTime();
    if (started_) longest_ = std::max(longest_, now - last_);
    started_ = true;
    last_ = now;
}

