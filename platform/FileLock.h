#pragma once
// An exclusive lock held through a lock file: the operating system's own lock on
// it (an fcntl lock of the open file on Linux, a handle that shares nothing on
// Windows, as an exclusive open does everywhere in the program), which also works
// between computers on a shared folder and is released with the process that
// holds it, however it ends. The file is created when missing and deleted when
// the lock is released; its mere existence means nothing.
#include <string>

#include "platform/Result.h"

namespace platform {

class FileLock {
public:
    enum class Acquired {
        Locked,  // this object holds the lock
        Busy,    // another handle (of this or another process, here or elsewhere) holds it
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock at once or not at all; never waits for another holder. A
    // failure when the lock file could not be created or opened.
    Expected<Acquired> Acquire(const std::string& winPath);
    // Deletes the lock file and releases the lock; nothing when none is held.
    void Release();
    bool Held() const;
    // Whether a lock at the path is held now, by this or another process: a look
    // only, the lock file is neither created nor deleted nor locked.
    static bool HeldAt(const std::string& winPath);

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    std::string path_;
};

} // namespace platform
