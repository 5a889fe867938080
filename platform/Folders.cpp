#include "platform/Folders.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/Encoding.h"
#include "platform/FailureInjection.h"
#include "platform/FileHold.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/TestPoints.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

#ifdef _WIN32

// Makes the folder, and the folders above it that are missing, with the system's
// own call: a failure then gives the system's words.
Result MakeFolderItself(const std::string& winPath) {
    std::string path = winPath;
    while (path.size() > 1 && path.back() == '\\') path.pop_back();
    const std::wstring wide = WideFromCp1250(path);
    if (CreateDirectoryW(wide.c_str(), nullptr) != 0) return {};
    DWORD error = GetLastError();
    const std::size_t cut = path.find_last_of('\\');
    if (error == ERROR_PATH_NOT_FOUND && cut != std::string::npos && cut > 0) {
        if (Result above = MakeFolderItself(path.substr(0, cut)); !above) return above;
        if (CreateDirectoryW(wide.c_str(), nullptr) != 0) return {};
        error = GetLastError();
    }
    // Made by another program meanwhile.
    if (FolderExists(path)) return {};
    SetLastError(error);
    return Result::SystemFailure(winPath);
}

// The folder is there, or the system's words for why it could not be made. The
// library's error carries the C library's number here, which means something else
// to the system: making the folder once more with the system's call says why.
Result FolderMade(const std::string& winPath, const std::error_code&) {
    if (FolderExists(winPath)) return {};
    return MakeFolderItself(winPath);
}

#else

// The folder is there, or the system's words for why it could not be made (the
// library's error carries the system's own code).
Result FolderMade(const std::string& winPath, const std::error_code& error) {
    if (FolderExists(winPath)) return {};
    errno = error.value();
    return Result::SystemFailure(winPath);
}

#endif

// A rename that a test's hold refuses: of the file renamed, or of the file it
// would replace.
bool HeldRefuses(const std::string& fromWinPath, const std::string& toWinPath) {
    return faults::detail::HeldArmed() && (faults::detail::HeldRefuses(fromWinPath) ||
                                           (FileExists(toWinPath) && faults::detail::HeldRefuses(toWinPath)));
}

// A test refuses to make the folder, as a folder the user may not write in does;
// one that is there already needs no making.
bool MakingRefused(const std::string& winPath) {
    return faults::detail::AccessArmed() && !FolderExists(winPath) && faults::detail::AccessRefused(winPath, true);
}

// A held file whose name a rename changes is let go first; a file renamed into a
// claimed name is held from then on (FileHold.h).
Result NamesFree(const std::string& fromWinPath, const std::string& toWinPath) {
    if (!holds::detail::Active()) return {};
    if (!holds::detail::LetGo(fromWinPath)) return Result::SystemFailure(fromWinPath);
    if (!holds::detail::LetGo(toWinPath)) return Result::SystemFailure(toWinPath);
    return {};
}

} // namespace

#ifdef _WIN32

bool FolderExists(const std::string& winPath) {
    const DWORD attributes = GetFileAttributesW(WideFromCp1250(winPath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Result CreateFolder(const std::string& winPath) {
    if (MakingRefused(winPath)) [[unlikely]] return Result::SystemFailure(winPath);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(WideFromCp1250(winPath)), error);
    return FolderMade(winPath, error);
}

Result DeleteEmptyFolder(const std::string& winPath) {
    if (RemoveDirectoryW(WideFromCp1250(winPath).c_str()) == 0) return Result::SystemFailure(winPath);
    return {};
}

Result RenameFile(const std::string& fromWinPath, const std::string& toWinPath) {
    testpoints::Reach(testpoints::Point::Rename, toWinPath);
    if (HeldRefuses(fromWinPath, toWinPath)) [[unlikely]] return Result::SystemFailure(fromWinPath);
    if (Result free = NamesFree(fromWinPath, toWinPath); !free) return free;
    const std::wstring to = WideFromCp1250(toWinPath);
    // A read-only file refuses to be replaced; the one that takes its place
    // brings its own attributes.
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(to.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    if (MoveFileExW(WideFromCp1250(fromWinPath).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) == 0)
        return Result::SystemFailure(fromWinPath);
    if (holds::detail::Active()) holds::detail::HoldMade(toWinPath);
    return {};
}

namespace {

// The volume and file index of an existing entry, folders included; none when
// the system cannot say.
std::optional<BY_HANDLE_FILE_INFORMATION> Identity(const std::string& winPath) {
    HANDLE h = CreateFileW(WideFromCp1250(winPath).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!known) return std::nullopt;
    return info;
}

} // namespace

Result FolderWritable(const std::string& winPath) {
    if (faults::detail::AccessArmed() && faults::detail::AccessRefused(winPath, true)) [[unlikely]]
        return Result::SystemFailure(winPath);
    const DWORD attributes = GetFileAttributesW(WideFromCp1250(winPath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Result::SystemFailure(winPath);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        SetLastError(ERROR_DIRECTORY);
        return Result::SystemFailure(winPath);
    }
    // The rights to add files and folders, asked of the folder itself.
    HANDLE h = CreateFileW(WideFromCp1250(winPath).c_str(), FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Result::SystemFailure(winPath);
    CloseHandle(h);
    return {};
}

bool SameEntry(const std::string& aWinPath, const std::string& bWinPath) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> a = Identity(aWinPath);
    const std::optional<BY_HANDLE_FILE_INFORMATION> b = a ? Identity(bWinPath) : std::nullopt;
    return b && a->dwVolumeSerialNumber == b->dwVolumeSerialNumber && a->nFileIndexHigh == b->nFileIndexHigh &&
           a->nFileIndexLow == b->nFileIndexLow;
}

Result CopyFileAttributes(const std::string& originalWinPath, const std::string& copyWinPath) {
    const DWORD attributes = GetFileAttributesW(WideFromCp1250(originalWinPath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Result::SystemFailure(originalWinPath);
    if (SetFileAttributesW(WideFromCp1250(copyWinPath).c_str(), attributes) == 0)
        return Result::SystemFailure(copyWinPath);
    return {};
}

#else

bool FolderExists(const std::string& winPath) {
    struct stat st;
    return ::stat(HostPath(winPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result CreateFolder(const std::string& winPath) {
    if (MakingRefused(winPath)) [[unlikely]] return Result::SystemFailure(winPath);
    std::error_code error;
    std::filesystem::create_directories(HostPath(winPath), error);
    return FolderMade(winPath, error);
}

namespace {

// Success when the host path names a folder; otherwise the failure that says why.
Result IsFolder(const std::string& host, const std::string& winPath) {
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) return Result::SystemFailure(winPath);
    if (S_ISDIR(st.st_mode)) return {};
    errno = ENOTDIR;
    return Result::SystemFailure(winPath);
}

} // namespace

Result DeleteEmptyFolder(const std::string& winPath) {
    const std::string host = HostPath(winPath);
    if (Result folder = IsFolder(host, winPath); !folder) return folder;
    if (::rmdir(host.c_str()) != 0) return Result::SystemFailure(winPath);
    return {};
}

Result RenameFile(const std::string& fromWinPath, const std::string& toWinPath) {
    testpoints::Reach(testpoints::Point::Rename, toWinPath);
    if (HeldRefuses(fromWinPath, toWinPath)) [[unlikely]] return Result::SystemFailure(fromWinPath);
    if (Result free = NamesFree(fromWinPath, toWinPath); !free) return free;
    if (std::rename(HostPath(fromWinPath).c_str(), HostPath(toWinPath).c_str()) != 0)
        return Result::SystemFailure(fromWinPath);
    if (holds::detail::Active()) holds::detail::HoldMade(toWinPath);
    return {};
}

Result FolderWritable(const std::string& winPath) {
    if (faults::detail::AccessArmed() && faults::detail::AccessRefused(winPath, true)) [[unlikely]]
        return Result::SystemFailure(winPath);
    const std::string host = HostPath(winPath);
    if (Result folder = IsFolder(host, winPath); !folder) return folder;
    if (::access(host.c_str(), W_OK | X_OK) != 0) return Result::SystemFailure(winPath);
    return {};
}

bool SameEntry(const std::string& aWinPath, const std::string& bWinPath) {
    struct stat a, b;
    return ::stat(HostPath(aWinPath).c_str(), &a) == 0 && ::stat(HostPath(bWinPath).c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Result CopyFileAttributes(const std::string& originalWinPath, const std::string& copyWinPath) {
    struct stat st;
    if (::stat(HostPath(originalWinPath).c_str(), &st) != 0) return Result::SystemFailure(originalWinPath);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits: a
    // regular file's mode 0100644 gives 0644. Owner and times are not copied.
    if (::chmod(HostPath(copyWinPath).c_str(), st.st_mode & 07777) != 0) return Result::SystemFailure(copyWinPath);
    return {};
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
    // A folder that is missing or unreadable gives an empty list, and an error midway ends the
    // loop with the names found so far; the caller cannot tell either from a complete listing.
    // increment(error) is used because ++ would throw.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError);
        // An entry of unknown type is skipped. With kind Files a folder gives true != false and is
        // passed over; with kind Folders it gives true != true and stays.
        if (typeError || isFolder != (kind == EntryKind::Folders)) continue;
        // Not being a folder is not enough: devices, sockets and pipes appear in neither listing.
        if (kind == EntryKind::Files && !it->is_regular_file(typeError)) continue;
#ifdef _WIN32
        names.push_back(Cp1250FromWide(it->path().filename().wstring()));
#else
        names.push_back(Cp1250FromUtf8(it->path().filename().string()));
#endif
    }
    // The directory iterator promises no order. Sorting compares bytes of the converted names, so
    // capitals come before small letters: "B" before "a".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace platform
