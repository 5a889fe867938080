#include "platform/FileLock.h"

#include "platform/Encoding.h"
#include "platform/Path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

FileLock::~FileLock() { Release(); }

#ifdef _WIN32

Expected<FileLock::Acquired> FileLock::Acquire(const std::string& winPath) {
    Release();
    // No sharing at all: any other open of the file, from any computer, is refused
    // while this handle lives; the file goes when the handle is closed, also by
    // the system for a process that was ended.
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; h == INVALID_HANDLE_VALUE; ++attempt) {
        h = CreateFileW(WideFromCp1250(winPath).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) break;
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return Acquired::Busy;
        // A file whose deletion by a holder that has just let go is still pending
        // refuses access for a moment; a folder without rights refuses it for good.
        if (error != ERROR_ACCESS_DENIED || attempt == 20) return Result::SystemFailure(winPath);
        Sleep(50);
    }
    handle_ = h;
    path_ = winPath;
    return Acquired::Locked;
}

void FileLock::Release() {
    if (handle_ == nullptr) return;
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    path_.clear();
}

bool FileLock::Held() const { return handle_ != nullptr; }

bool FileLock::HeldAt(const std::string& winPath) {
    // The holder shares nothing: a reading that shares everything is refused
    // only while it lives. One that gets in lets go at once.
    HANDLE h = CreateFileW(WideFromCp1250(winPath).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

#else

Expected<FileLock::Acquired> FileLock::Acquire(const std::string& winPath) {
    Release();
    const std::string host = HostPath(winPath);
    // A holder deletes the file before it lets go: a lock won on a file that is no
    // longer the one at the path is worth nothing, so the attempt starts again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd;
        do {
            fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return Result::SystemFailure(winPath);
        // A lock of the open file description (not of the process), on the whole
        // file: a second handle is refused in this process too, and the lock also
        // holds on a network file system.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        int rc;
        do {
            rc = ::fcntl(fd, F_OFD_SETLK, &whole);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int error = errno;
            Result failed = Result::SystemFailure(winPath);
            ::close(fd);
            if (error == EAGAIN || error == EACCES) return Acquired::Busy;
            return failed;
        }
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && ::stat(host.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            fd_ = fd;
            path_ = winPath;
            return Acquired::Locked;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return Result::SystemFailure(winPath);
}

void FileLock::Release() {
    if (fd_ < 0) return;
    // Deleted while still locked, so that nobody locks the file being deleted.
    ::unlink(HostPath(path_).c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool FileLock::Held() const { return fd_ >= 0; }

bool FileLock::HeldAt(const std::string& winPath) {
    int fd;
    do {
        fd = ::open(HostPath(winPath).c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    // Asks which lock would stand in the way of one on the whole file, taking none.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &whole) == 0;
    ::close(fd);
    return asked && whole.l_type != F_UNLCK;
}

#endif

} // namespace platform
