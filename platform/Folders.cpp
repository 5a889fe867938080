#include "platform/Folders.h"

#include <algorithm>
#include <filesystem>

#include "platform/Encoding.h"
#include "platform/Path.h"
#include "platform/TestPoints.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#include <sys/stat.h>
#endif

namespace platform {

#ifdef _WIN32

bool FolderExists(const std::string& winPath) {
    const DWORD attributes = GetFileAttributesW(WideFromCp1250(winPath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateFolder(const std::string& winPath) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(WideFromCp1250(winPath)), error);
    return FolderExists(winPath);
}

bool DeleteEmptyFolder(const std::string& winPath) { return RemoveDirectoryW(WideFromCp1250(winPath).c_str()) != 0; }

bool RenameFile(const std::string& fromWinPath, const std::string& toWinPath) {
    testpoints::Reach(testpoints::Point::Rename, toWinPath);
    const std::wstring to = WideFromCp1250(toWinPath);
    // A read-only file refuses to be replaced; the one that takes its place
    // brings its own attributes.
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(to.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    return MoveFileExW(WideFromCp1250(fromWinPath).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool CopyFileAttributes(const std::string& originalWinPath, const std::string& copyWinPath) {
    const DWORD attributes = GetFileAttributesW(WideFromCp1250(originalWinPath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           SetFileAttributesW(WideFromCp1250(copyWinPath).c_str(), attributes) != 0;
}

#else

bool FolderExists(const std::string& winPath) {
    struct stat st;
    return ::stat(HostPath(winPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(const std::string& winPath) {
    std::error_code error;
    std::filesystem::create_directories(HostPath(winPath), error);
    return FolderExists(winPath);
}

bool DeleteEmptyFolder(const std::string& winPath) {
    std::error_code error;
    const std::string host = HostPath(winPath);
    return std::filesystem::is_directory(host, error) && std::filesystem::remove(host, error);
}

bool RenameFile(const std::string& fromWinPath, const std::string& toWinPath) {
    testpoints::Reach(testpoints::Point::Rename, toWinPath);
    return std::rename(HostPath(fromWinPath).c_str(), HostPath(toWinPath).c_str()) == 0;
}

bool CopyFileAttributes(const std::string& originalWinPath, const std::string& copyWinPath) {
    struct stat st;
    return ::stat(HostPath(originalWinPath).c_str(), &st) == 0 &&
           ::chmod(HostPath(copyWinPath).c_str(), st.st_mode & 07777) == 0;
}

#endif

std::vector<std::string> FolderEntries(const std::string& winPath, EntryKind kind) {
    std::vector<std::string> names;
    std::error_code error;
#ifdef _WIN32
    const std::filesystem::path folder(WideFromCp1250(winPath));
#else
    const std::filesystem::path folder(HostPath(winPath));
#endif
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError);
        if (typeError || isFolder != (kind == EntryKind::Folders)) continue;
        if (kind == EntryKind::Files && !it->is_regular_file(typeError)) continue;
#ifdef _WIN32
        names.push_back(Cp1250FromWide(it->path().filename().wstring()));
#else
        names.push_back(Cp1250FromUtf8(it->path().filename().string()));
#endif
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace platform
