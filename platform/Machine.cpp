/*
 * Asks the operating system afresh on each call, keeping nothing between calls. The Windows and
 * POSIX halves differ in how a name's length is found, and both convert the name to Windows-1250
 * last.
 */
#include "platform/Machine.h"

#include "platform/Encoding.h"

#include <bitset>
#include <thread>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <pwd.h>
#include <sched.h>
#include <unistd.h>

#include <vector>
#endif

namespace platform {

#ifdef _WIN32

std::string ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &length)) return {};
    // On success `length` no longer counts the ending zero, so it is the name's length as it
    // stands.
    return Cp1250FromWide(std::wstring_view(name, length));
}

std::string UserName() {
    // The longest user name (UNLEN) and its ending zero.
    wchar_t name[257];
    DWORD length = 257;
    if (!GetUserNameW(name, &length) || length == 0) return {};
    // Here the count includes the ending zero: a four-letter name gives 5, and 4 are kept.
    return Cp1250FromWide(std::wstring_view(name, length - 1));
}

#else

std::string ComputerName() {
    // The last byte stays zero, so a name cut short still ends.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return Cp1250FromUtf8(name);
}

std::string UserName() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with `found` null. The entry's strings lie in `buffer`,
    // which must outlive them.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return Cp1250FromUtf8(found->pw_name);
}

#endif

int UsableProcessors() {
#ifdef _WIN32
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // One bit per processor: mask 1011 gives 3. A zero mask falls through to the count below.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<int>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
#else
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (::sched_getaffinity(0, sizeof usable, &usable) == 0 && CPU_COUNT(&usable) > 0) return CPU_COUNT(&usable);
#endif
    const unsigned processors = std::thread::hardware_concurrency();
    return processors > 0 ? static_cast<int>(processors) : 1;
}

} // namespace platform
