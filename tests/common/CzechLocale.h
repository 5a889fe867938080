#pragma once
// The C library under a Czech locale, where printf, strtod and iostreams use a
// decimal comma: what a window toolkit's setlocale(LC_ALL, "") gives a Czech user.
// Numbers must come out the same under it.
#include <clocale>
#include <string>

namespace testutil {

// The C library's name of it: Windows knows it as "Czech" (code page 1250).
#ifdef _WIN32
inline constexpr const char* kCzechCLocale = "Czech";
#else
inline constexpr const char* kCzechCLocale = "cs_CZ.UTF-8";
#endif

// Sets the process locale for a scope and puts the previous one back.
class ScopedCLocale {
public:
    explicit ScopedCLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

    // False when the host lacks the locale (nothing changed then).
    bool Active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

} // namespace testutil
