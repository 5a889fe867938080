#pragma once
// For tests only: the places where this layer changes what is on disk (a write,
// a cut, a rename, a deletion, a flush) can be watched, so that a test can stop or
// end a program at a chosen one of them: a run killed during its backup copy, cut
// at its third flush, and so on. A hook sees the place before the change is made.
// Without a hook a place pays one relaxed load and a branch that is never taken.
#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace platform::testpoints {

enum class Point { Write, Resize, Rename, Delete, Flush };

// The name the tests use for a point ("write", "resize", "rename", "delete",
// "flush"), and back; none for a name that names none.
const char* Name(Point point);
std::optional<Point> FromName(const std::string& name);

// Called at every point with the file (or folder) it concerns, in Windows form.
using Hook = std::function<void(Point point, const std::string& winPath)>;
void SetHook(Hook hook);
void ClearHook();

namespace detail {

extern std::atomic<bool> hooked;
void Call(Point point, const std::string& winPath);

}  // namespace detail

inline void Reach(Point point, const std::string& winPath) {
    if (detail::hooked.load(std::memory_order_relaxed)) [[unlikely]]
        detail::Call(point, winPath);
}

}  // namespace platform::testpoints
