/*
 * Renames or deletes one file, repeating the step through a shared loop until it succeeds, the
 * file is gone or the patience runs out.
 */
#include "convert/HeldFiles.h"

#include <cstdint>
#include <functional>

#include "platform/File.h"
#include "platform/Folders.h"
#include "support/Timing.h"

namespace convert {
namespace {

constexpr std::int32_t FirstPauseMs = 10;
constexpr std::int32_t LongestPauseMs = 500;
constexpr std::int32_t PatienceMs = 3000;

// The step, tried again while it fails and another try can help.
platform::Result Patiently(const std::function<platform::Result()>& step, const std::function<bool()>& worthAgain) {
    platform::Result done = step();
    // Pauses run 10, 20, 40, 80, 160, 320, then 500 ms. The total waited is tested before a pause,
    // so the last one may overrun: 2630 + 500 = 3130 ms, twelve tries in all.
    for (std::int32_t pause = FirstPauseMs, waited = 0; !done && waited < PatienceMs && worthAgain();
         waited += pause, pause = pause * 2 > LongestPauseMs ? LongestPauseMs : pause * 2) {
        support::Delay(pause);
        done = step();
    }
    return done;
}

} // namespace

platform::Result RenameWhenFree(const std::string& from, const std::string& to) {
    return Patiently([&] { return platform::RenameFile(from, to); }, [&] { return platform::FileExists(from); });
}

platform::Result DeleteWhenFree(const std::string& path) {
    platform::Result deleted =
        Patiently([&] { return platform::DeleteFile(path); }, [&] { return platform::FileExists(path); });
    // Also covers a file missing from the start: no pause is made then.
    if (!deleted && !platform::FileExists(path)) return {};
    return deleted;
}

} // namespace convert
