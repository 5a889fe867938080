#pragma once
// One run at a time per agenda: a run holds the agenda's lock from before its
// first look at the agenda until after its last write. The lock is the system's
// lock on the file ZALOHA\PREVOD.LCK in the agenda folder (fcntl on Linux, an
// exclusive handle on Windows), which also works between computers on a shared
// folder and goes with the process that held it, however that ends.
#include <string>

#include "platform/FileLock.h"
#include "platform/Result.h"

namespace convert {

class AgendaLock {
public:
    AgendaLock() = default;
    // Releases the lock; the ZALOHA folder goes too when it is left empty.
    ~AgendaLock();
    AgendaLock(const AgendaLock&) = delete;
    AgendaLock& operator=(const AgendaLock&) = delete;

    // Takes the lock of the agenda in targetDir at once. A failure when another
    // run holds it or it cannot be made, saying so in the words of a message box
    // (What()). An agenda folder that does not exist needs no lock (nothing is
    // written into a folder the run does not find) and counts as entered.
    platform::Result Enter(const std::string& targetDir);
    void Leave();

private:
    platform::FileLock lock_;
    std::string targetDir_;
};

// The lock file of an agenda.
std::string AgendaLockPath(const std::string& targetDir);
// Why a run cannot start when the agenda's ZALOHA folder cannot be made, as
// Refusal() says it; `made` is that failure.
std::string BackupRootRefusal(const std::string& targetDir, const platform::Result& made);

} // namespace convert
