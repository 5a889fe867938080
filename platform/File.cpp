/*
 * Gives the program positioned reading and writing, resizing, appending and deletion of files
 * named by Windows paths, with the same behaviour on Windows and POSIX. The system calls are
 * written twice, and the functions near the end are shared and build on them. Before the system is
 * asked, an operation may pass test points, planned faults and the registry of held files, which
 * can refuse it or supply the handle. Failures travel through the system's last error, which
 * Result::SystemFailure turns into a result, so nothing that changes that error may come between
 * the two.
 */
#include "platform/File.h"

#include <utility>

#include "platform/Encoding.h"
#include "platform/FailureInjection.h"
#include "platform/FileHold.h"
#include "platform/Path.h"
#include "platform/TestPoints.h"
#include "platform/Dropped.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef DeleteFile  // ours, not the Windows macro
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

// One MiB also fits the 32-bit counts that ReadFile and WriteFile take, so larger requests are
// split into parts by the loops below.
constexpr std::size_t kChunk = 1 << 20;  // largest single transfer asked of the system

// A call on a file that is not open, or at a place before its start.
Result NotOpen(const std::string& winPath) {
#ifdef _WIN32
    // No system call has been made here, so the error must be set by hand; otherwise the result
    // would describe some earlier, unrelated failure.
    SetLastError(ERROR_INVALID_HANDLE);
#else
    errno = EBADF;
#endif
    return Result::SystemFailure(winPath);
}

#ifdef _WIN32

HANDLE OpenHandle(const std::string& winPath, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileW(WideFromCp1250(winPath).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Translates the sharing into what other handles may do while this one is open. No mode grants
// FILE_SHARE_DELETE, so Windows refuses to rename or delete the file until the handle is closed.
DWORD ShareMode(Share share) {
    switch (share) {
        case Share::Exclusive: return 0;
        case Share::DenyWrite: return FILE_SHARE_READ;
        case Share::DenyNone: break;
    }
    return FILE_SHARE_READ | FILE_SHARE_WRITE;
}

void SetDiskFullError() { SetLastError(ERROR_DISK_FULL); }

// Splits the position into the two 32-bit halves that the system wants: 0x100000005 becomes Offset
// 5 and OffsetHigh 1. Giving the place with each call keeps reads and writes independent of the
// handle's own file pointer.
OVERLAPPED At(std::int64_t pos) {
    OVERLAPPED ov{};
    ov.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(pos) & 0xFFFFFFFFu);
    ov.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(pos) >> 32);
    return ov;
}

#else

// O_CLOEXEC keeps the descriptor, and with it the lock taken on it, from passing to a program
// started by exec. The mode 0666 matters only when the flags create the file, and the process's
// umask narrows it. An open interrupted by a signal is tried again.
int OpenFd(const std::string& winPath, int flags) {
    std::string host = HostPath(winPath);
    int fd;
    do {
        fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// LOCK_NB makes a conflict fail at once instead of waiting, as an opening on Windows does. A flock
// belongs to one opening of the file, so two openings within this process conflict as well. It is
// advisory: only those who also take the lock are kept out.
bool Lock(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool IsRegularFile(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Opens for writing with a shared lock, so that a file held exclusively by any
// other handle is left alone, as Windows refuses it.
int OpenSharedForWrite(const std::string& winPath, int flags) {
    int fd = OpenFd(winPath, O_WRONLY | flags);
    if (fd < 0) return -1;
    const bool regular = IsRegularFile(fd);
    // Opening succeeded, so errno holds no reason for the refusal and gets one here. The lock is
    // then not tried, which would overwrite it.
    if (!regular) errno = EISDIR;
    if (!regular || !Lock(fd, LOCK_SH)) {
        // Closing may change errno, and the caller still has to read why the file was refused.
        const int refusal = errno;
        ::close(fd);
        errno = refusal;
        return -1;
    }
    return fd;
}

void SetDiskFullError() { errno = ENOSPC; }

// Writes the whole block in as many parts as the system needs. A negative position means plain
// write, which goes to the end on a descriptor opened with O_APPEND; from 0 up the place is given
// explicitly. When it fails, the parts before may already be in the file.
bool WriteAll(int fd, std::int64_t pos, const char* p, std::size_t n) {
    while (n > 0) {
        std::size_t part = n < kChunk ? n : kChunk;
        ssize_t done = pos < 0 ? ::write(fd, p, part) : ::pwrite(fd, p, part, static_cast<off_t>(pos));
        if (done < 0 && errno == EINTR) continue;
        // A write that transfers nothing counts as a failure too, or the loop might never end.
        if (done <= 0) return false;
        p += done;
        n -= static_cast<std::size_t>(done);
        if (pos >= 0) pos += done;
    }
    return true;
}

#endif

} // namespace

// A destructor has nobody to return a failed close to. A caller that must know whether closing
// succeeded calls Close itself first; the second call here then finds nothing open.
File::~File() {
    Drop(Close(), Dropped::NoOneToTell);
}

// Goes through the assignment, which first closes what this object holds, so the members' initial
// values must mean a closed file.
File::File(File&& other) noexcept {
    *this = std::move(other);
}

// Closes the file held so far, then takes the other's handle and leaves the other closed, so that
// exactly one object closes it. The claim moves along with the handle, because whoever closes a
// claimed file has to tell the registry.
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Drop(Close(), Dropped::NoOneToTell);
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, nullptr);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
        path_ = std::move(other.path_);
        claimed_ = std::exchange(other.claimed_, false);
    }
    return *this;
}

// Asks the registry of held files for the file first. There are three outcomes: nullopt means the
// registry has no claim on it and Open goes on to the system, a failure means the opening is
// refused, and success means this object now has the handle. The sharing asked for plays no part
// in a claimed opening.
std::optional<Result> File::OpenClaimed(const std::string& winPath, Access access) {
    const holds::detail::HeldOpening held = holds::detail::OpenHeld(winPath, access != Access::Read);
    switch (held.opened) {
        case holds::detail::Opened::NotClaimed: return std::nullopt;
        case holds::detail::Opened::Refused: return Result::SystemFailure(winPath);
        case holds::detail::Opened::Held: break;
    }
#ifdef _WIN32
    handle_ = held.handle;
#else
    fd_ = held.handle;
#endif
    path_ = winPath;
    // Remembered so that Close reports the end of this handle to the registry.
    claimed_ = true;
    return Result();
}

bool File::IsOpen() const {
#ifdef _WIN32
    return handle_ != nullptr;
#else
    return fd_ >= 0;
#endif
}

#ifdef _WIN32

// Whatever was open is closed first, so after a failed opening this object is closed and does not
// keep the former file. The planned refusal is tested before the registry, and the registry before
// the system.
Result File::Open(const std::string& winPath, Access access, Share share) {
    Drop(Close(), Dropped::NoOneToTell);
    if (faults::detail::AccessArmed() && faults::detail::AccessRefused(winPath, access != Access::Read)) [[unlikely]]
        return Result::SystemFailure(winPath);
    if (holds::detail::Active()) [[unlikely]]
        if (std::optional<Result> claimed = OpenClaimed(winPath, access)) return std::move(*claimed);
    DWORD rights = access == Access::Read ? GENERIC_READ : access == Access::Write ? GENERIC_WRITE : (GENERIC_READ | GENERIC_WRITE);
    HANDLE h = OpenHandle(winPath, rights, ShareMode(share), OPEN_EXISTING);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, which is not null; stored in the
    // member, it would pass for an open file.
    if (h == INVALID_HANDLE_VALUE) return Result::SystemFailure(winPath);
    handle_ = h;
    path_ = winPath;
    return {};
}

// Closing a closed file succeeds and does nothing. The handle is forgotten even when the system
// reports a failure, so it is not closed twice. The result is made before the registry is told,
// while the error is still that of the close.
Result File::Close() {
    if (!IsOpen()) return {};
    const bool ok = CloseHandle(static_cast<HANDLE>(handle_)) != 0;
    Result result = ok ? Result() : Result::SystemFailure(path_);
    handle_ = nullptr;
    if (std::exchange(claimed_, false)) holds::detail::HandleClosed(path_);
    return result;
}

// Reads up to n bytes and returns how many there were; fewer than n means that the file ended, not
// that something failed. From a file of 10 bytes, 4 bytes asked at 8 give 2, and a read at 10
// gives 0.
Expected<std::size_t> File::ReadSomeAt(std::int64_t pos, void* buffer, std::size_t n) const {
    if (!IsOpen() || pos < 0) return NotOpen(path_);
    if (faults::detail::ReadsArmed() && faults::detail::ReadFails(path_)) [[unlikely]] {
        SetLastError(ERROR_CRC);
        return Result::SystemFailure(path_);
    }
    auto* p = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < n) {
        DWORD part = static_cast<DWORD>(n - total < kChunk ? n - total : kChunk);
        OVERLAPPED ov = At(pos + static_cast<std::int64_t>(total));
        DWORD done = 0;
        if (!ReadFile(static_cast<HANDLE>(handle_), p + total, part, &done, &ov)) {
            // With a place given in OVERLAPPED, reading at the end of the file is reported as an
            // error, which here is an ordinary stop.
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return Result::SystemFailure(path_);
        }
        if (done == 0) break;
        total += done;
    }
    return total;
}

// Does only the system's part of a write; WriteAt has checked the handle and the position before.
// After a false the reason is in the last error, and some of the bytes may have been written.
bool File::WriteRaw(std::int64_t pos, const char* p, std::size_t n) {
    std::size_t total = 0;
    while (total < n) {
        DWORD part = static_cast<DWORD>(n - total < kChunk ? n - total : kChunk);
        OVERLAPPED ov = At(pos + static_cast<std::int64_t>(total));
        DWORD done = 0;
        if (!WriteFile(static_cast<HANDLE>(handle_), p + total, part, &done, &ov) || done == 0) return false;
        total += done;
    }
    return true;
}

Expected<std::int64_t> File::Size() const {
    if (!IsOpen()) return NotOpen(path_);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(static_cast<HANDLE>(handle_), &size)) return Result::SystemFailure(path_);
    return std::int64_t{size.QuadPart};
}

// Sets the end of the file directly, without moving the file pointer; works for cutting and for
// extending.
bool File::Resize(std::int64_t size) {
    FILE_END_OF_FILE_INFO info;
    info.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(static_cast<HANDLE>(handle_), FileEndOfFileInfo, &info, sizeof info) != 0;
}

// A folder gives false, and so does a name whose attributes cannot be read for whatever reason.
bool FileExists(const std::string& winPath) {
    DWORD attributes = GetFileAttributesW(WideFromCp1250(winPath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Takes size and time in one query, so both describe the same moment. The time is in the host's
// own unit, 100 ns steps here and nanoseconds on POSIX, so stamps are for comparing with others
// from the same host.
Expected<FileStamp> StampOf(const std::string& winPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(WideFromCp1250(winPath).c_str(), GetFileExInfoStandard, &data) == 0)
        return Result::SystemFailure(winPath);
    FileStamp stamp;
    // The high half is widened before the shift, which would otherwise exceed its 32 bits: high 1
    // and low 5 give 4294967301.
    stamp.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    stamp.changed = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                              data.ftLastWriteTime.dwLowDateTime);
    return stamp;
}

Result DeleteFile(const std::string& winPath) {
    testpoints::Reach(testpoints::Point::Delete, winPath);
    if (faults::detail::HeldArmed() && faults::detail::HeldRefuses(winPath)) [[unlikely]]
        return Result::SystemFailure(winPath);
    // A file that the registry holds has to be let go before the system is asked; if that is
    // refused, nothing is deleted.
    if (holds::detail::Active() && !holds::detail::LetGo(winPath)) return Result::SystemFailure(winPath);
    if (DeleteFileW(WideFromCp1250(winPath).c_str()) == 0) return Result::SystemFailure(winPath);
    return {};
}

namespace {

// The handle closed after the work on it; the work's failure comes first.
Result CloseAfter(HANDLE h, const std::string& winPath, Result work) {
    // The work's result was made before this call, so a close that fails cannot overwrite its
    // reason.
    const Result closed = CloseHandle(h) != 0 ? Result() : Result::SystemFailure(winPath);
    return FirstFailure(std::move(work), closed);
}

Result CreateEmptyRaw(const std::string& winPath) {
    // OPEN_ALWAYS and then cutting keeps a file held exclusively by another handle
    // untouched: the open itself is refused.
    HANDLE h = OpenHandle(winPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) return Result::SystemFailure(winPath);
    // The zeroed structure is the new size: the end of the file goes to 0.
    FILE_END_OF_FILE_INFO info{};
    const bool ok = SetFileInformationByHandle(h, FileEndOfFileInfo, &info, sizeof info) != 0;
    return CloseAfter(h, winPath, ok ? Result() : Result::SystemFailure(winPath));
}

Result AppendRaw(const std::string& winPath, const std::string& bytes) {
    // With the right to append alone, the system puts each write at the current end of the file,
    // so no position is given and appends through several handles do not overwrite each other.
    HANDLE h = OpenHandle(winPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) return Result::SystemFailure(winPath);
    Result written;
    std::size_t total = 0;
    // The loop ends with the first part that fails. With no bytes it does not run at all, yet the
    // opening has still created a missing file.
    while (written && total < bytes.size()) {
        DWORD part = static_cast<DWORD>(bytes.size() - total < kChunk ? bytes.size() - total : kChunk);
        DWORD done = 0;
        if (!WriteFile(h, bytes.data() + total, part, &done, nullptr) || done == 0)
            written = Result::SystemFailure(winPath);
        total += done;
    }
    return CloseAfter(h, winPath, std::move(written));
}

}  // namespace

#else

// The same order of checks as on Windows, with the sharing added by a lock after the opening:
// Share::Exclusive takes the exclusive lock and the other two the shared one. An exclusive opening
// is thus refused while any other handle of this layer is open on the file, and the other way
// round.
Result File::Open(const std::string& winPath, Access access, Share share) {
    Drop(Close(), Dropped::NoOneToTell);
    if (faults::detail::AccessArmed() && faults::detail::AccessRefused(winPath, access != Access::Read)) [[unlikely]]
        return Result::SystemFailure(winPath);
    if (holds::detail::Active()) [[unlikely]]
        if (std::optional<Result> claimed = OpenClaimed(winPath, access)) return std::move(*claimed);
    int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
    int fd = OpenFd(winPath, flags);
    if (fd < 0) return Result::SystemFailure(winPath);
    // A folder opens on POSIX but not on Windows; the lock makes the sharing real.
    const bool regular = IsRegularFile(fd);
    // The system opened it without complaint, so the reason for refusing a folder or a device is
    // set here.
    if (!regular) errno = EISDIR;
    if (!regular || !Lock(fd, share == Share::Exclusive ? LOCK_EX : LOCK_SH)) {
        // Built before the descriptor is closed, as closing may replace the error that explains
        // the refusal.
        Result refused = Result::SystemFailure(winPath);
        ::close(fd);
        return refused;
    }
    fd_ = fd;
    path_ = winPath;
    return {};
}

Result File::Close() {
    if (!IsOpen()) return {};
    // The lock goes with the descriptor; a failed close has still released it.
    Result result = ::close(fd_) == 0 ? Result() : Result::SystemFailure(path_);
    // Forgotten also after a failed close: the number may soon belong to another file, and closing
    // it again would hit that one.
    fd_ = -1;
    if (std::exchange(claimed_, false)) holds::detail::HandleClosed(path_);
    return result;
}

Expected<std::size_t> File::ReadSomeAt(std::int64_t pos, void* buffer, std::size_t n) const {
    if (!IsOpen() || pos < 0) return NotOpen(path_);
    if (faults::detail::ReadsArmed() && faults::detail::ReadFails(path_)) [[unlikely]] {
        errno = EIO;
        return Result::SystemFailure(path_);
    }
    auto* p = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < n) {
        std::size_t part = n - total < kChunk ? n - total : kChunk;
        ssize_t done = ::pread(fd_, p + total, part, static_cast<off_t>(pos + static_cast<std::int64_t>(total)));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return Result::SystemFailure(path_);
        // Zero bytes from pread means the end of the file; the count so far is returned.
        if (done == 0) break;
        total += static_cast<std::size_t>(done);
    }
    return total;
}

// The position must not be negative here, since WriteAll would take that as a write without a
// place. WriteAt refuses such positions before calling.
bool File::WriteRaw(std::int64_t pos, const char* p, std::size_t n) {
    return WriteAll(fd_, pos, p, n);
}

Expected<std::int64_t> File::Size() const {
    if (!IsOpen()) return NotOpen(path_);
    struct stat st;
    if (::fstat(fd_, &st) != 0) return Result::SystemFailure(path_);
    return static_cast<std::int64_t>(st.st_size);
}

// An interrupted call is repeated. When the file grows, the added part reads as zeros.
bool File::Resize(std::int64_t size) {
    int rc;
    do {
        rc = ::ftruncate(fd_, static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool FileExists(const std::string& winPath) {
    struct stat st;
    // Anything that is not a folder counts as a file, so a device gives true although Open refuses
    // it. A link is followed, and one that leads nowhere gives false.
    return ::stat(HostPath(winPath).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

Expected<FileStamp> StampOf(const std::string& winPath) {
    struct stat st;
    if (::stat(HostPath(winPath).c_str(), &st) != 0) return Result::SystemFailure(winPath);
    return FileStamp{static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// POSIX would remove a file while others have it open, where Windows refuses; the lock probe below
// brings that refusal here. Faults and held files are dealt with first, as on Windows.
Result DeleteFile(const std::string& winPath) {
    testpoints::Reach(testpoints::Point::Delete, winPath);
    if (faults::detail::HeldArmed() && faults::detail::HeldRefuses(winPath)) [[unlikely]]
        return Result::SystemFailure(winPath);
    if (holds::detail::Active() && !holds::detail::LetGo(winPath)) return Result::SystemFailure(winPath);
    std::string host = HostPath(winPath);
    struct stat st;
    // Looks at the name itself and not at what a link points to, so a link is removed and its
    // target stays, without a probe of the target.
    if (::lstat(host.c_str(), &st) != 0) return Result::SystemFailure(winPath);
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return Result::SystemFailure(winPath);
    }
    if (S_ISREG(st.st_mode)) {
        // Any handle that holds the file keeps a lock on it, so an exclusive probe
        // tells whether it is open anywhere. Unreadable files cannot be probed.
        int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            // The name is removed while the exclusive lock is still held, so no handle of this
            // layer can get its lock in between. If the lock is refused, unlink is not reached and
            // the file stays.
            const bool ok = Lock(fd, LOCK_EX) && ::unlink(host.c_str()) == 0;
            Result result = ok ? Result() : Result::SystemFailure(winPath);
            ::close(fd);
            return result;
        }
    }
    // Reached by what is not a regular file, and by a regular file that could not be opened for
    // the probe; the system alone decides then.
    if (::unlink(host.c_str()) != 0) return Result::SystemFailure(winPath);
    return {};
}

namespace {

// The descriptor closed after the work on it; the work's failure comes first.
Result CloseAfter(int fd, const std::string& winPath, Result work) {
    const Result closed = ::close(fd) == 0 ? Result() : Result::SystemFailure(winPath);
    return FirstFailure(std::move(work), closed);
}

Result CreateEmptyRaw(const std::string& winPath) {
    // Not O_TRUNC: the content may only go once the lock shows nobody holds it exclusively.
    int fd = OpenSharedForWrite(winPath, O_CREAT);
    if (fd < 0) return Result::SystemFailure(winPath);
    // Done under the shared lock, which is kept until the descriptor is closed.
    const bool ok = ::ftruncate(fd, 0) == 0;
    return CloseAfter(fd, winPath, ok ? Result() : Result::SystemFailure(winPath));
}

Result AppendRaw(const std::string& winPath, const std::string& bytes) {
    int fd = OpenSharedForWrite(winPath, O_CREAT | O_APPEND);
    if (fd < 0) return Result::SystemFailure(winPath);
    // The -1 selects writing without a place, so that O_APPEND puts each part at the end as it is
    // at that moment.
    const bool ok = WriteAll(fd, -1, bytes.data(), bytes.size());
    return CloseAfter(fd, winPath, ok ? Result() : Result::SystemFailure(winPath));
}

}  // namespace

#endif

// The test hook stands before the system calls; unarmed it costs one branch.

namespace {

// A write refused by the test hook fails as on a full disk.
Result DiskFull(const std::string& winPath) {
    SetDiskFullError();
    return Result::SystemFailure(winPath);
}

}  // namespace

// Writes all n bytes at the position or reports a failure, after which a part may still be in the
// file. When faults are armed, the plan may shorten, garble or refuse the write; a plan that
// changes nothing falls through to the ordinary write.
Result File::WriteAt(std::int64_t pos, const void* buffer, std::size_t n) {
    if (!IsOpen() || pos < 0) return NotOpen(path_);
    testpoints::Reach(testpoints::Point::Write, path_);
    const auto* p = static_cast<const char*>(buffer);
    if (faults::detail::Armed()) [[unlikely]] {
        const faults::detail::PlannedWrite plan = faults::detail::PlanWrite(path_, pos, p, n);
        if (plan.written < n || !plan.bytes.empty() || !plan.reported) {
            const char* bytes = plan.bytes.empty() ? p : plan.bytes.data();
            // The allowed part is really written, even when the write is then reported as failed.
            // With a size limit of 100, 20 bytes at 90 leave 10 in the file and a disk-full
            // result.
            const bool written = plan.written == 0 || WriteRaw(pos, bytes, plan.written);
            if (!plan.reported) return DiskFull(path_);
            // The silent faults end here as a success, unless the system itself failed on the
            // altered write.
            return written ? Result() : Result::SystemFailure(path_);
        }
    }
    if (!WriteRaw(pos, p, n)) return Result::SystemFailure(path_);
    return {};
}

// Sets the size, down or up. The current size is asked for only when faults are armed, because a
// planned full disk still lets a file shrink; if it cannot be read, that exception does not apply.
Result File::Truncate(std::int64_t size) {
    if (!IsOpen() || size < 0) return NotOpen(path_);
    testpoints::Reach(testpoints::Point::Resize, path_);
    if (faults::detail::Armed() && !faults::detail::AllowedResize(path_, Size(), size)) [[unlikely]]
        return DiskFull(path_);
    if (!Resize(size)) return Result::SystemFailure(path_);
    return {};
}

// Asks Linux to start writing the range to the disk without waiting for it to finish. It gives no
// promise that the data has arrived, which is FlushData's work, and on other systems it does
// nothing.
void File::StartWriteBack(std::int64_t pos, std::int64_t n) {
    if (!IsOpen() || pos < 0 || n <= 0) return;
#ifdef __linux__
    // Only a hint: its failure leaves the error of the last real call in place.
    const int error = errno;
    if (::sync_file_range(fd_, static_cast<off_t>(pos), static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE) != 0)
        errno = error;
#endif
}

Result File::FlushData() const {
    if (!IsOpen()) return NotOpen(path_);
#ifdef _WIN32
    // Windows flushes only through a handle with the right to write, so this fails on a file
    // opened with Access::Read.
    if (FlushFileBuffers(handle_) == 0) return Result::SystemFailure(path_);
#else
    int rc;
    do {
        // fdatasync waits for the data and for what is needed to read it back, such as a changed
        // size, but may leave out the times.
        rc = ::fdatasync(fd_);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return Result::SystemFailure(path_);
#endif
    return {};
}

// Lets the system copy bytes from the same position in the other file, without a buffer in the
// program. Returns how many bytes from pos on were copied; any number from 0 to n is a normal
// answer, and the caller copies the rest itself. For instance, 0 comes back where the system has
// no such call.
std::size_t File::CopyInFrom(const File& from, std::int64_t pos, std::size_t n) {
    if (!IsOpen() || !from.IsOpen() || pos < 0 || n == 0) return 0;
    // A write that a test plans to fail is WriteAt's to fail.
    if (faults::detail::Armed()) [[unlikely]] return 0;
    testpoints::Reach(testpoints::Point::Write, path_);
#ifdef __linux__
    const int error = errno;
    std::size_t total = 0;
    while (total < n) {
        // The call advances the offsets passed to it, so they are fresh copies worked out from the
        // total each time, and the descriptors' own positions stay where they were.
        loff_t in = pos + static_cast<std::int64_t>(total);
        loff_t out = in;
        const ssize_t done = ::copy_file_range(from.fd_, &in, fd_, &out, n - total, 0);
        if (done < 0 && errno == EINTR) continue;
        // The end of the source and an error, such as file systems that cannot copy this way, stop
        // the loop alike.
        if (done <= 0) break;
        total += static_cast<std::size_t>(done);
    }
    // Whatever stopped the copy, the caller's own reads and writes meet it again.
    errno = error;
    return total;
#else
    return 0;
#endif
}

// Makes a missing file or empties an existing one, after the planned faults have had their say.
// With no active registry, the raw creation is all there is to do.
Result CreateEmptyFileAt(const std::string& winPath) {
    testpoints::Reach(testpoints::Point::Resize, winPath);
    if (faults::detail::AccessArmed() && faults::detail::AccessRefused(winPath, true)) [[unlikely]]
        return Result::SystemFailure(winPath);
    if (faults::detail::Armed() && !faults::detail::AllowedCreate(winPath)) [[unlikely]] return DiskFull(winPath);
    if (!holds::detail::Active()) return CreateEmptyRaw(winPath);
    // A held file is let go for the cut and held again after it.
    if (!holds::detail::LetGo(winPath)) return Result::SystemFailure(winPath);
    Result made = CreateEmptyRaw(winPath);
    // Held again only when the file was really made; after a failure the file stays let go.
    if (made) holds::detail::HoldMade(winPath);
    return made;
}

Result AppendToFile(const std::string& winPath, const std::string& bytes) {
    testpoints::Reach(testpoints::Point::Write, winPath);
    if (faults::detail::Armed()) [[unlikely]] {
        File current;
        // A size limit counts from the start of the file, so the place where the append will land
        // must be known. A file that cannot be opened, for example because it does not exist yet,
        // counts as 0 bytes long.
        const std::int64_t size = current.Open(winPath, Access::Read, Share::DenyNone) ? current.Size().ValueOr(0) : 0;
        Drop(current.Close(), Dropped::OnlyRead);
        // With a limit of 100 and a file of 95 bytes, appending 10 allows 5: those are written,
        // and the append fails as on a full disk.
        const std::size_t allowed = faults::detail::AllowedWrite(winPath, size, bytes.size());
        if (allowed < bytes.size()) {
            if (allowed > 0) Drop(AppendRaw(winPath, bytes.substr(0, allowed)), Dropped::AfterFailure);
            return DiskFull(winPath);
        }
    }
    return AppendRaw(winPath, bytes);
}

// All or nothing for the caller: a read that comes back short is a failure here, though the buffer
// may already hold the bytes that were there. Use ReadSomeAt where the end of the file is
// expected.
Result File::ReadAt(std::int64_t pos, void* buffer, std::size_t n) const {
    Expected<std::size_t> read = ReadSomeAt(pos, buffer, n);
    if (!read) return std::move(read).Status();
    // Short: the system saw nothing wrong, the file ends early.
    if (*read != n) return Result::Failure(path_, {});
    return {};
}

// Reads the whole file into memory and splits it into lines without their line ends. An empty file
// gives no lines, and a line end at the very end adds no empty one: "a\r\nb\n\nc\n" gives "a",
// "b", "" and "c". The bytes are not converted.
Expected<std::vector<std::string>> ReadTextLines(const std::string& winPath) {
    File file;
    if (Result opened = file.Open(winPath, Access::Read, Share::DenyNone); !opened) return opened;
    Expected<std::int64_t> size = file.Size();
    if (!size) return std::move(size).Status();
    std::string text(static_cast<std::size_t>(*size), '\0');
    // If the file has become shorter since its size was taken, this read fails instead of leaving
    // zero bytes at the end of the text.
    if (Result read = file.ReadAt(0, text.data(), text.size()); !read) return read;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // A \r directly followed by \n is one line end and both are skipped; either of them alone
        // also ends a line. The bound is tested before the next byte is looked at, for a \r that
        // ends the file.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

} // namespace platform
