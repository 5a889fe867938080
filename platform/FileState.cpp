/*
 * Answers what the system knows of a name, turns a time of change into a local date, and
 * overwrites the start of an existing file in place. The Windows and POSIX halves agree on one
 * unit, nanoseconds since 1970 in UTC: LookAt gives it in `changed`, and LocalDateTimeOfChange
 * takes it back. Nothing is shared between calls, as each opens and closes what it needs.
 */
#include "platform/FileState.h"

#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/Path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32

namespace {

// FILETIME counts 100 ns from 1601.
constexpr std::int64_t kTicksTo1970 = 116444736000000000LL;

std::int64_t NanosecondsOf(const FILETIME& time) {
    const std::int64_t ticks =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    // One second after 1970 is 10000000 ticks past the base, so it gives 1000000000.
    return (ticks - kTicksTo1970) * 100;
}

} // namespace

// The backup flag lets a folder be opened too, and the reparse flag opens a link itself instead of
// its target.
Expected<FileState> LookAt(const std::string& winPath) {
    FileState state;
    // Attributes only: no sharing mode of another handle refuses that.
    HANDLE h = CreateFileW(WideFromCp1250(winPath).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A missing name is an answer, not a failure: the state goes back with `exists` not set
        // here.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return state;
        return Result::SystemFailure(winPath);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    // Taken before CloseHandle, which may change the last error.
    Result result = known ? Result() : Result::SystemFailure(winPath);
    CloseHandle(h);
    if (!known) return result;
    state.exists = true;
    state.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    state.link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    state.names = info.nNumberOfLinks;
    state.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    state.changed = NanosecondsOf(info.ftLastWriteTime);
    state.volume = info.dwVolumeSerialNumber;
    return state;
}

double LocalDateTimeOfChange(std::int64_t changed) {
    // The way back from NanosecondsOf; what is below 100 ns is dropped.
    const std::uint64_t ticks = static_cast<std::uint64_t>(changed / 100 + kTicksTo1970);
    FILETIME utc{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME universal{}, local{};
    if (!FileTimeToSystemTime(&utc, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return 0;
    return EncodeDateTime({local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond,
                           local.wMilliseconds});
}

// The file must exist and is not cut: 4 bytes written over a file of 10 leave the last 6 as they
// were.
Result RefreshFile(const std::string& winPath, const std::string& bytes) {
    HANDLE h = CreateFileW(WideFromCp1250(winPath).c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Result::SystemFailure(winPath);
    DWORD done = 0;
    // All zero, it places the write at offset 0; the handle is not an overlapped one, so the call
    // still waits.
    OVERLAPPED at{};
    const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, &at) != 0 &&
                    done == bytes.size();
    Result result = ok ? Result() : Result::SystemFailure(winPath);
    // Windows sets the time of last change of a written file when its handle closes.
    if (CloseHandle(h) == 0 && result) result = Result::SystemFailure(winPath);
    return result;
}

#else

// lstat describes a link itself, as the Windows half does. ENOTDIR, a file standing where the path
// needs a folder, counts as missing.
Expected<FileState> LookAt(const std::string& winPath) {
    FileState state;
    struct stat st;
    if (::lstat(HostPath(winPath).c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return state;
        return Result::SystemFailure(winPath);
    }
    state.exists = true;
    state.folder = S_ISDIR(st.st_mode);
    state.link = S_ISLNK(st.st_mode);
    state.names = static_cast<std::int64_t>(st.st_nlink);
    state.size = static_cast<std::int64_t>(st.st_size);
    state.changed = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    state.volume = static_cast<std::uint64_t>(st.st_dev);
    return state;
}

double LocalDateTimeOfChange(std::int64_t changed) {
    const std::time_t seconds = static_cast<std::time_t>(changed / 1000000000LL);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    // tm counts years from 1900 and months from 0. A leap second, 60, becomes 59. For 1234567890
    // ns the seconds are 1 and the milliseconds 1234 % 1000 = 234.
    return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(changed / 1000000 % 1000)});
}

Result RefreshFile(const std::string& winPath, const std::string& bytes) {
    const int fd = ::open(HostPath(winPath).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Result::SystemFailure(winPath);
    const ssize_t done = ::pwrite(fd, bytes.data(), bytes.size(), 0);
    // A short write fails too. The error is read before close, whose own failure counts only when
    // the write succeeded.
    Result result = done == static_cast<ssize_t>(bytes.size()) ? Result() : Result::SystemFailure(winPath);
    if (::close(fd) != 0 && result) result = Result::SystemFailure(winPath);
    return result;
}

#endif

} // namespace platform
