/*
 * Asks the system when a file was last written, turns that UTC time into local calendar parts and
 * has EncodeDateTime make one day count of them; a system call that fails gives nothing.
 */
#include "platform/FileTime.h"

#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/Path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <time.h>
#endif

namespace platform {

std::optional<double> LastWriteTime(const std::string& winPath) {
    DateTimeParts parts;
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(WideFromCp1250(winPath).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    SYSTEMTIME utc{}, local{};
    if (!FileTimeToSystemTime(&data.ftLastWriteTime, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return std::nullopt;
    parts = {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
#else
    struct stat st;
    if (::stat(HostPath(winPath).c_str(), &st) != 0) return std::nullopt;
    struct tm local{};
    if (!localtime_r(&st.st_mtim.tv_sec, &local)) return std::nullopt;
    // tm counts years from 1900 and months from 0. Nanoseconds are cut, not rounded, to
    // milliseconds: 1999999 becomes 1.
    parts = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
             static_cast<int>(st.st_mtim.tv_nsec / 1000000)};
#endif
    return EncodeDateTime(parts);
}

} // namespace platform
