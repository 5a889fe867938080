/*
 * Keeps the one hook that watches changes on disk, and a table that turns points into names and
 * back. SetHook stores the hook under a mutex and then raises or lowers the atomic flag that Reach
 * tests, so Call is entered only while the flag reads true.
 */
#include "platform/TestPoints.h"

#include <array>
#include <mutex>
#include <utility>

namespace platform::testpoints {
namespace {

struct Named {
    Point point;
    const char* name;
};
constexpr std::array<Named, 5> Names{{{Point::Write, "write"},
                                      {Point::Resize, "resize"},
                                      {Point::Rename, "rename"},
                                      {Point::Delete, "delete"},
                                      {Point::Flush, "flush"}}};

std::mutex& Guard() {
    static std::mutex mutex;
    return mutex;
}

Hook& Current() {
    static Hook hook;
    return hook;
}

}  // namespace

const char* Name(Point point) {
    for (const Named& named : Names)
        if (named.point == point) return named.name;
    return "";
}

std::optional<Point> FromName(const std::string& name) {
    for (const Named& named : Names)
        if (name == named.name) return named.point;
    return std::nullopt;
}

void SetHook(Hook hook) {
    std::lock_guard<std::mutex> lock(Guard());
    Current() = std::move(hook);
    // Relaxed order is enough because the flag is only a hint: Call reads the hook again under the
    // mutex.
    detail::hooked.store(static_cast<bool>(Current()), std::memory_order_relaxed);
}

void ClearHook() { SetHook(nullptr); }

namespace detail {

std::atomic<bool> hooked{false};

void Call(Point point, const std::string& winPath) {
    // A copy, so that the hook may clear itself or touch files without deadlock.
    Hook hook;
    {
        std::lock_guard<std::mutex> lock(Guard());
        hook = Current();
    }
    // Tested again, since the hook may have been cleared after Reach read the flag.
    if (hook) hook(point, winPath);
}

}  // namespace detail

}  // namespace platform::testpoints
