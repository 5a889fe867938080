#include "platform/Path.h"

#include <string_view>
#include <vector>

#include "platform/Encoding.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#endif

namespace platform {
namespace {

struct ProgramPath {
    std::string winPath;
    bool held = true;
};

ProgramPath& ProgramPathOverride() {
    static ProgramPath path;
    return path;
}

#ifndef _WIN32

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Exists(const std::string& hostPath) {
    struct stat st;
    return lstat(hostPath.c_str(), &st) == 0;
}

// The entry of the folder whose name equals `name` without regard to letter case
// (Windows-1250 letters); empty when there is none. Of several, the first by byte
// order, so that the choice does not depend on the folder's order.
std::string FindCaseless(const std::string& folder, const std::string& name) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!dir) return {};
    const std::string wanted = UpperCp1250(Cp1250FromUtf8(name));
    std::string best;
    while (const dirent* entry = readdir(dir.get())) {
        std::string candidate = entry->d_name;
        std::string asCp1250 = Cp1250FromUtf8(candidate);
        // A name that Windows-1250 cannot hold can never be the one asked for.
        if (Utf8FromCp1250(asCp1250) != candidate) continue;
        if (UpperCp1250(asCp1250) != wanted) continue;
        if (best.empty() || candidate < best) best = candidate;
    }
    return best;
}

// Replaces each name of the path that does not exist as written by an existing
// one that differs only in letter case. Stops at the first name that has no match:
// nothing below it can exist.
std::string MatchLetterCase(const std::string& path) {
    if (path.empty() || Exists(path)) return path;
    std::size_t pos = 0;
    std::string result;
    while (pos < path.size() && path[pos] == '/') result += path[pos++];
    while (pos < path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(pos, end - pos);
        std::string candidate = result + name;
        if (!name.empty() && name != "." && name != ".." && !Exists(candidate)) {
            std::string found = FindCaseless(result, name);
            if (found.empty()) return candidate + path.substr(end);
            candidate = result + found;
        }
        result = candidate;
        if (end < path.size()) result += '/';
        pos = end + 1;
    }
    return result;
}

#endif

} // namespace

#ifdef _WIN32

std::string HostPath(const std::string& winPath) {
    // Windows takes the path as it is; the UTF-16 form is made where files are opened.
    return winPath;
}

std::string WindowsPathFromHost(const std::string& hostPath) {
    return hostPath;
}

std::string ShownPath(const std::string& winPath) { return winPath; }

namespace {

// The program file's path as the system gives it.
std::wstring HostProgramPath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string WindowsFormOfHost(const std::wstring& hostPath) { return Cp1250FromWide(hostPath); }

} // namespace

#else

std::string HostPath(const std::string& winPath) {
    std::string path = Utf8FromCp1250(winPath);
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        // Every drive stands for the root ("C:DATA" too: there is no current folder
        // per drive here). Only a network name may start with two slashes.
        std::size_t rest = path.find_first_not_of("\\/", 2);
        path = "/" + (rest == std::string::npos ? std::string() : path.substr(rest));
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    return MatchLetterCase(path);
}

std::string ShownPath(const std::string& winPath) { return Cp1250FromUtf8(HostPath(winPath)); }

std::string WindowsPathFromHost(const std::string& hostPath) {
    std::string path = Cp1250FromUtf8(hostPath);
    std::replace(path.begin(), path.end(), '/', '\\');
    if (!path.empty() && path[0] == '\\' && path.rfind("\\\\", 0) != 0) path = "Z:" + path;
    return path;
}

namespace {

// The program file's path as the system gives it.
std::string HostProgramPath() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

std::string WindowsFormOfHost(const std::string& hostPath) { return WindowsPathFromHost(hostPath); }

} // namespace

#endif

std::string ProgramFilePath() {
    if (!ProgramPathOverride().winPath.empty()) return ProgramPathOverride().winPath;
    return WindowsFormOfHost(HostProgramPath());
}

bool ProgramFilePathHeld() {
    if (!ProgramPathOverride().winPath.empty()) return ProgramPathOverride().held;
    return Cp1250Holds(HostProgramPath());
}

void OverrideProgramFilePath(const std::string& winPath, bool held) {
    ProgramPathOverride() = {winPath, held};
}

} // namespace platform
