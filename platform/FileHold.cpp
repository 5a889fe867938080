#include "platform/FileHold.h"

#include <map>
#include <mutex>

#include "platform/Encoding.h"
#include "platform/FailureInjection.h"
#include "platform/Path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {
namespace holds::detail {

std::atomic<int> claims{0};

namespace {

struct Entry {
    bool held = false;
    Native handle{};
    bool writable = false;
    int handles = 0;  // second handles that OpenHeld gave and that are still open
};

std::mutex mutex;
std::map<std::string, Entry>& Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

std::string Key(const std::string& winPath) { return UpperCp1250(winPath); }

// A test that refuses writing the file (FailureInjection.h) makes it one that may
// only be read; the system's error is then set as a read-only file sets it.
bool WritingRefused(const std::string& winPath) {
    return faults::detail::AccessArmed() && faults::detail::AccessRefused(winPath, true);
}

#ifdef _WIN32

bool Missing() {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool Busy() {
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

void SetBusy() { SetLastError(ERROR_SHARING_VIOLATION); }
void SetReadOnly() { SetLastError(ERROR_ACCESS_DENIED); }

// Opened sharing nothing: for writing too where the file allows it.
bool HoldOpen(const std::string& winPath, Entry& entry) {
    const std::wstring wide = WideFromCp1250(winPath);
    HANDLE h = WritingRefused(winPath) ? INVALID_HANDLE_VALUE
                                       : CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    entry.writable = h != INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        h = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    entry.handle = h;
    entry.held = true;
    return true;
}

void CloseNative(Native handle) { CloseHandle(static_cast<HANDLE>(handle)); }

// A second handle, or none (the system's error set).
std::optional<Native> Duplicate(Native handle) {
    HANDLE out = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), static_cast<HANDLE>(handle), GetCurrentProcess(), &out, 0, FALSE,
                        DUPLICATE_SAME_ACCESS) == 0)
        return std::nullopt;
    return out;
}

// Flushing needs write access; a file held for reading only was not written here.
bool Flush(const Entry& entry) { return !entry.writable || FlushFileBuffers(static_cast<HANDLE>(entry.handle)) != 0; }

#else

bool Missing() { return errno == ENOENT || errno == ENOTDIR; }
bool Busy() { return errno == EWOULDBLOCK || errno == EAGAIN; }
void SetBusy() { errno = EBUSY; }
void SetReadOnly() { errno = EACCES; }

// Opened with an exclusive lock, which every opening of the program meets: for
// writing too where the file allows it.
bool HoldOpen(const std::string& winPath, Entry& entry) {
    const std::string host = HostPath(winPath);
    auto open = [&host](int flags) {
        int fd;
        do {
            fd = ::open(host.c_str(), flags | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        return fd;
    };
    int fd = WritingRefused(winPath) ? -1 : open(O_RDWR);
    entry.writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd = open(O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    int rc = ::fstat(fd, &st);
    if (rc == 0 && !S_ISREG(st.st_mode)) {
        errno = EISDIR;
        rc = -1;
    }
    if (rc == 0) {
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
    }
    if (rc == 0) {
        entry.handle = fd;
        entry.held = true;
        return true;
    }
    // The refusal's error stays for the caller's words.
    const int refusal = errno;
    ::close(fd);
    errno = refusal;
    return false;
}

void CloseNative(Native handle) { ::close(handle); }

// A second handle, or none (the system's error set).
std::optional<Native> Duplicate(Native handle) {
    const int copy = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return std::nullopt;
    return copy;
}

bool Flush(const Entry& entry) {
    int rc;
    do {
        rc = ::fsync(entry.handle);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

#endif

void LetGoOf(Entry& entry) {
    if (!entry.held) return;
    CloseNative(entry.handle);
    entry.held = false;
}

} // namespace

HeldOpening OpenHeld(const std::string& winPath, bool writing) {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = Entries().find(Key(winPath));
    if (found == Entries().end()) return {Opened::NotClaimed};
    Entry& entry = found->second;
    if (!entry.held && !HoldOpen(winPath, entry)) return {Opened::Refused};
    if (writing && !entry.writable) {
        SetReadOnly();
        return {Opened::Refused};
    }
    const std::optional<Native> handle = Duplicate(entry.handle);
    if (!handle) return {Opened::Refused};
    ++entry.handles;
    return {Opened::Held, *handle};
}

void HandleClosed(const std::string& winPath) {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = Entries().find(Key(winPath));
    if (found != Entries().end() && found->second.handles > 0) --found->second.handles;
}

bool LetGo(const std::string& winPath) {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = Entries().find(Key(winPath));
    if (found == Entries().end()) return true;
    if (found->second.handles > 0) {
        SetBusy();
        return false;
    }
    LetGoOf(found->second);
    return true;
}

void HoldMade(const std::string& winPath) {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = Entries().find(Key(winPath));
    if (found == Entries().end() || found->second.held) return;
    // A file that cannot be held now is held at its next opening, which fails
    // as this holding did: nothing is lost by not knowing it here.
    HoldOpen(winPath, found->second);
}

std::optional<Result> FlushHeld(const std::string& winPath) {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = Entries().find(Key(winPath));
    if (found == Entries().end() || !found->second.held) return std::nullopt;
    // The helpers leave the error of the call that failed in place.
    return Flush(found->second) ? Result() : Result::SystemFailure(winPath);
}

enum class Claimed {
    Added,    // claimed now, and held when the file is there
    Already,  // claimed before
    Busy,     // another handle has the file open (the system's error set)
    Refused,  // the file cannot be held (the system's error set)
};

// For FileHold: claims one path and holds the file when it is there.
Claimed ClaimOne(const std::string& winPath) {
    const std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = Entries().try_emplace(Key(winPath));
    if (!added) return Claimed::Already;
    claims.fetch_add(1, std::memory_order_relaxed);
    if (HoldOpen(winPath, it->second) || Missing()) return Claimed::Added;
    return Busy() ? Claimed::Busy : Claimed::Refused;
}

void Unclaim(const std::string& winPath) {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = Entries().find(Key(winPath));
    if (found == Entries().end()) return;
    LetGoOf(found->second);
    Entries().erase(found);
    claims.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace holds::detail

FileHold::~FileHold() { Release(); }

Result FileHold::Claim(const std::vector<std::string>& winPaths) {
    Release();
    heldElsewhere_ = false;
    for (const std::string& path : winPaths) {
        const holds::detail::Claimed claimed = holds::detail::ClaimOne(path);
        if (claimed == holds::detail::Claimed::Busy || claimed == holds::detail::Claimed::Refused) {
            // The system's words before the letting go can change them.
            Result refused = Result::SystemFailure(path);
            heldElsewhere_ = claimed == holds::detail::Claimed::Busy;
            holds::detail::Unclaim(path);
            Release();
            return refused;
        }
        if (claimed == holds::detail::Claimed::Added) claimed_.push_back(path);
    }
    return {};
}

void FileHold::Release() {
    for (const std::string& path : claimed_) holds::detail::Unclaim(path);
    claimed_.clear();
}

} // namespace platform
