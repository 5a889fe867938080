#pragma once
// A table's files kept for this process alone while a run works on them: each is
// opened once so that no other program may have it open or open it meanwhile
// (share mode 0 on Windows, flock(LOCK_EX) elsewhere), in every gap between the
// run's own openings and closings too. Inside this process every File::Open of
// a claimed path gets a second handle to the held file instead of opening it
// anew, so the run's own work goes on as before. A claimed file that comes into
// being later (a template copied in, an index file made) is held from its first
// opening or making. Deleting or renaming a claimed file lets go of it first
// (refused while this process still has it open), as the name must be free.
//
// Paths are matched as the program spells them, letter case aside.
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace platform {

class FileHold {
public:
    FileHold() = default;
    // Lets go of every file it holds.
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Claims the paths and holds at once each file that exists: for reading and
    // writing, or for reading only when the file may not be written. A failure
    // when one cannot be held (nothing is claimed then): its reason, and
    // HeldElsewhere() tells whether another handle has it open.
    Result Claim(const std::vector<std::string>& winPaths);
    bool HeldElsewhere() const { return heldElsewhere_; }
    void Release();

private:
    std::vector<std::string> claimed_;
    bool heldElsewhere_ = false;
};

namespace holds::detail {

#ifdef _WIN32
using Native = void*;
#else
using Native = int;
#endif

extern std::atomic<int> claims;
// Unclaimed, every hook costs one relaxed load.
inline bool Active() { return claims.load(std::memory_order_relaxed) > 0; }

enum class Opened { NotClaimed, Held, Refused };
struct HeldOpening {
    Opened opened = Opened::NotClaimed;
    Native handle{};  // when Held
};
// For File::Open: a second handle to the held file when the path is claimed.
// Refused (the system's error set): the file is missing, cannot be held, or is
// held for reading only and `writing` is asked.
HeldOpening OpenHeld(const std::string& winPath, bool writing);
// A handle that OpenHeld gave is closed.
void HandleClosed(const std::string& winPath);
// Before the name changes (a deletion, a rename): the held file is let go. False,
// with the system's error set, while this process has it open.
bool LetGo(const std::string& winPath);
// A claimed file just made or renamed into place is held from now on (a failure
// then meets the next opening).
void HoldMade(const std::string& winPath);
// For FlushFile: the flush through the held file's handle; none when the file is
// not held.
std::optional<Result> FlushHeld(const std::string& winPath);

} // namespace holds::detail

} // namespace platform
