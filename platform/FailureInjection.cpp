/*
 * Decides for the file layer whether a chosen write, read, opening, rename or deletion is to fail,
 * and sets the system error that makes it look real. Four independent settings, for writes, reads,
 * access and held files, sit behind one mutex. A setter stores its setting and raises or lowers
 * the matching atomic flag. The file layer tests that flag first and only then calls the deciding
 * function, which takes the mutex and matches the end of the path. The refusing caller must read
 * the system error before another call changes it.
 */
#include "platform/FailureInjection.h"

#include <algorithm>
#include <mutex>

#include "platform/SystemError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace platform::faults {
namespace {

// The plan and its counters live together, so that arming replaces them in one assignment and the
// counts start from zero.
struct State {
    WriteFailure failure;
    std::int64_t seen = 0;
    std::int64_t failed = 0;
};

// One plain, non-recursive mutex for all four settings: a function that holds it must not call
// another one that takes it.
std::mutex& Guard() {
    static std::mutex mutex;
    return mutex;
}

State& Current() {
    static State state;
    return state;
}

std::string& FailingReads() {
    static std::string nameEnd;
    return nameEnd;
}

struct Refusal {
    std::string nameEnd;
    bool reading = false;
};

Refusal& Refused() {
    static Refusal refusal;
    return refusal;
}

// A negative number of times means no end to the refusals; otherwise the hold stops refusing once
// the count reaches it.
struct Hold {
    std::string nameEnd;
    int times = -1;
    int refused = 0;
};

Hold& Held() {
    static Hold hold;
    return hold;
}

// The system's codes of the faults, on this host.
#ifdef _WIN32
constexpr unsigned long AccessDenied = ERROR_ACCESS_DENIED, DiskFull = ERROR_DISK_FULL, ReadFault = ERROR_CRC,
                        Sharing = ERROR_SHARING_VIOLATION;
void SetError(unsigned long code) { SetLastError(code); }
#else
constexpr unsigned long AccessDenied = EACCES, DiskFull = ENOSPC, ReadFault = EIO, Sharing = EBUSY;
void SetError(unsigned long code) { errno = static_cast<int>(code); }
#endif

// Gets the host's own wording by really setting the error, so asking for a text overwrites the
// calling thread's last error.
std::string WordsFor(unsigned long code) {
    SetError(code);
    return LastSystemErrorText();
}

// Only A-Z change; bytes of accented letters have to match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The length test comes first, since stepping back further than the path is long would leave the
// string. "C:\DATA\A.DBF" ends with "a.dbf". An empty end matches every path, which is why callers
// test for an empty setting themselves.
bool EndsWith(const std::string& path, const std::string& end) {
    if (end.size() > path.size()) return false;
    return std::equal(end.begin(), end.end(), path.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

bool NameMatches(const WriteFailure& failure, const std::string& winPath) {
    if (failure.names.empty()) return true;
    return std::any_of(failure.names.begin(), failure.names.end(),
                       [&](const std::string& end) { return EndsWith(winPath, end); });
}

// Counts a matching write and tells whether it fails.
bool Fails(State& state) {
    // The index counts from zero: with after = 2 the writes 0 and 1 pass and write 2 fails. With
    // once, write 3 passes again; without it, 3 and the later ones fail too. The silent faults
    // behave as once whatever the field says.
    const std::int64_t index = state.seen++;
    const WriteFailure& f = state.failure;
    const bool once = f.once || f.fault != WriteFault::Refused;
    const bool fails = once ? index == f.after : index >= f.after;
    if (fails) ++state.failed;
    return fails;
}

}  // namespace

namespace detail {

// The flags are only a quick way past the mutex. Relaxed order is enough, because the settings
// themselves are read under the lock.
std::atomic<bool> armed{false};
std::atomic<bool> readsArmed{false};
std::atomic<bool> accessArmed{false};
std::atomic<bool> heldArmed{false};

bool HeldRefuses(const std::string& winPath) {
    std::lock_guard<std::mutex> lock(Guard());
    Hold& hold = Held();
    if (hold.nameEnd.empty() || !EndsWith(winPath, hold.nameEnd)) return false;
    // With times = 2 the first two matching calls are refused and the third passes, leaving the
    // count at 2.
    if (hold.times >= 0 && hold.refused >= hold.times) return false;
    ++hold.refused;
    SetError(Sharing);
    return true;
}

bool ReadFails(const std::string& winPath) {
    std::lock_guard<std::mutex> lock(Guard());
    return !FailingReads().empty() && EndsWith(winPath, FailingReads());
}

bool AccessRefused(const std::string& winPath, bool writing) {
    // A folder may arrive as "C:\OUT\" while the setting names "OUT", so trailing backslashes go
    // before the ends are compared.
    std::string path = winPath;
    while (!path.empty() && path.back() == '\\') path.pop_back();
    std::lock_guard<std::mutex> lock(Guard());
    const Refusal& refusal = Refused();
    if (refusal.nameEnd.empty() || !EndsWith(path, refusal.nameEnd) || !(writing || refusal.reading)) return false;
    SetError(AccessDenied);
    return true;
}

std::size_t AllowedWrite(const std::string& winPath, std::int64_t pos, std::size_t n) {
    std::lock_guard<std::mutex> lock(Guard());
    State& state = Current();
    const WriteFailure& f = state.failure;
    if (!NameMatches(f, winPath)) return n;
    const bool limited = f.sizeLimit >= 0;
    // A write that stays within the limit returns before the counting, so it uses up none of the
    // writes allowed to pass.
    if (limited && pos + static_cast<std::int64_t>(n) <= f.sizeLimit) return n;
    if (!Fails(state)) return n;
    if (!limited) return 0;
    // With a limit of 100, 20 bytes at 90 give 10 and 20 bytes at 120 give 0: the difference of
    // -20 is clamped.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(f.sizeLimit - pos, 0, static_cast<std::int64_t>(n)));
}

// Turns the number of bytes allowed into what really reaches the file. AllowedWrite does the
// counting and takes the mutex itself, so the kind of fault is read under a second, separate lock.
PlannedWrite PlanWrite(const std::string& winPath, std::int64_t pos, const char* data, std::size_t n) {
    const std::size_t allowed = AllowedWrite(winPath, pos, n);
    if (allowed == n) return {n, true, {}};
    WriteFault fault;
    {
        std::lock_guard<std::mutex> lock(Guard());
        fault = Current().failure.fault;
    }
    switch (fault) {
        case WriteFault::Refused: return {allowed, false, {}};
        // For 7 bytes, 3 are written and the whole is reported as done.
        case WriteFault::ShortReportedWhole: return {n / 2, true, {}};
        case WriteFault::ChangedByte: {
            std::string garbled(data, n);
            // Flipping one bit of the middle byte guarantees a difference from the caller's data
            // while the length stays the same.
            if (n > 0) garbled[n / 2] = static_cast<char>(garbled[n / 2] ^ 0x20);
            return {n, true, std::move(garbled)};
        }
    }
    return {allowed, false, {}};
}

bool AllowedResize(const std::string& winPath, const Expected<std::int64_t>& fromSize, std::int64_t toSize) {
    std::lock_guard<std::mutex> lock(Guard());
    State& state = Current();
    const WriteFailure& f = state.failure;
    // The silent faults are faults of writing only.
    if (!NameMatches(f, winPath) || f.fault != WriteFault::Refused) return true;
    if (f.sizeLimit >= 0 && toSize <= f.sizeLimit) return true;
    // A full disk still lets a file shrink; a passing I/O error may hit that too.
    if (!f.once && fromSize && toSize <= *fromSize) return true;
    // Only a resize that none of the tests above let through is counted.
    return !Fails(state);
}

bool AllowedCreate(const std::string& winPath) {
    std::lock_guard<std::mutex> lock(Guard());
    State& state = Current();
    const WriteFailure& f = state.failure;
    // An empty file passes no size limit.
    if (!NameMatches(f, winPath) || f.sizeLimit >= 0 || f.fault != WriteFault::Refused) return true;
    return !Fails(state);
}

}  // namespace detail

void Arm(const WriteFailure& failure) {
    std::lock_guard<std::mutex> lock(Guard());
    // The new state is in place before the flag goes up, both under the lock.
    Current() = State{failure, 0, 0};
    detail::armed.store(true, std::memory_order_relaxed);
}

void FailWritesAfter(std::int64_t n) { Arm({{}, n, false, -1}); }

void FailWritesTo(const std::string& nameEnd, std::int64_t after) { Arm({{nameEnd}, after, false, -1}); }

void FailWritesPast(std::int64_t sizeLimit) { Arm({{}, 0, false, sizeLimit}); }

// The limit lies beyond what the counter reaches in practice, so writes are numbered but none is
// chosen to fail.
void CountWrites() { Arm({{}, std::numeric_limits<std::int64_t>::max(), false, -1}); }

void FailReadsOf(const std::string& nameEnd) {
    std::lock_guard<std::mutex> lock(Guard());
    FailingReads() = nameEnd;
    detail::readsArmed.store(!nameEnd.empty(), std::memory_order_relaxed);
}

void RefuseAccessTo(const std::string& nameEnd, bool reading) {
    std::lock_guard<std::mutex> lock(Guard());
    Refused() = {nameEnd, reading};
    detail::accessArmed.store(!nameEnd.empty(), std::memory_order_relaxed);
}

std::string AccessFaultText() { return WordsFor(AccessDenied); }

void HoldFile(const std::string& nameEnd, int times) {
    std::lock_guard<std::mutex> lock(Guard());
    // The count of refusals restarts here, also when an empty name lifts the hold, so it has to be
    // read before a ScopedHeldFile ends.
    Held() = {nameEnd, times, 0};
    detail::heldArmed.store(!nameEnd.empty(), std::memory_order_relaxed);
}

int HeldRefusals() {
    std::lock_guard<std::mutex> lock(Guard());
    return Held().refused;
}

std::string HeldFileText() { return WordsFor(Sharing); }

std::string DiskFullText() { return WordsFor(DiskFull); }

std::string ReadFaultText() { return WordsFor(ReadFault); }

void Disarm() {
    std::lock_guard<std::mutex> lock(Guard());
    // Only the flag is lowered; the state stays, so the counts of the last arming can still be
    // read afterwards.
    detail::armed.store(false, std::memory_order_relaxed);
}

std::int64_t WritesSeen() {
    std::lock_guard<std::mutex> lock(Guard());
    return Current().seen;
}

std::int64_t WritesFailed() {
    std::lock_guard<std::mutex> lock(Guard());
    return Current().failed;
}

}  // namespace platform::faults
