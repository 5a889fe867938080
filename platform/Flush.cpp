#include "platform/Flush.h"

#include "platform/Encoding.h"
#include "platform/FileHold.h"
#include "platform/Path.h"
#include "platform/TestPoints.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

#ifdef _WIN32

bool FlushHandleOf(const std::string& winPath) {
    // Flushing needs write access; sharing lets it work beside other handles.
    HANDLE h = CreateFileW(WideFromCp1250(winPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // A read-only file that is there: nothing in this run wrote it.
        const DWORD error = GetLastError();
        // This query can overwrite the last error, hence the copy taken before it and put back
        // after it.
        const DWORD attributes = GetFileAttributesW(WideFromCp1250(winPath).c_str());
        SetLastError(error);
        // Only a refused open of an existing read-only file counts as flushed; a missing file or a
        // sharing conflict stays a failure.
        return error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    }
    const bool flushed = FlushFileBuffers(h) != 0;
    if (!flushed) {
        const DWORD error = GetLastError();
        CloseHandle(h);
        SetLastError(error);
        return false;
    }
    return CloseHandle(h) != 0;
}

#else

// Serves files and folders alike: fsync accepts a descriptor opened for reading only, and the
// caller's flags decide what may be opened.
bool Sync(const std::string& winPath, int flags) {
    int fd;
    do {
        fd = ::open(HostPath(winPath).c_str(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        // close may set errno itself, and the caller reports the fsync error.
        errno = error;
        return false;
    }
    return ::close(fd) == 0;
}

#endif

} // namespace

Result FlushFile(const std::string& winPath) {
    testpoints::Reach(testpoints::Point::Flush, winPath);
    // A held file is flushed through its own handle: no other opening is let in.
    if (holds::detail::Active())
        if (std::optional<Result> held = holds::detail::FlushHeld(winPath)) return std::move(*held);
#ifdef _WIN32
    const bool flushed = FlushHandleOf(winPath);
#else
    const bool flushed = Sync(winPath, O_RDONLY);
#endif
    // The helpers leave the error of the call that failed in place.
    return flushed ? Result() : Result::SystemFailure(winPath);
}

Result FlushFolder(const std::string& winPath) {
    testpoints::Reach(testpoints::Point::Flush, winPath);
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(WideFromCp1250(winPath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Result::SystemFailure(winPath);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // The query succeeded, so the system has set no error for a path that names a file; this
        // supplies one.
        SetLastError(ERROR_DIRECTORY);
        return Result::SystemFailure(winPath);
    }
    return {};
#else
    // O_DIRECTORY makes the open fail with ENOTDIR when the path names a file.
    return Sync(winPath, O_RDONLY | O_DIRECTORY) ? Result() : Result::SystemFailure(winPath);
#endif
}

} // namespace platform
