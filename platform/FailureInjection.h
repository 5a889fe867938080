#pragma once
// For tests only: makes chosen writes of this layer fail as on a full disk, the
// same on every host (no file size limits, no signals), so that the failure paths
// of every writer can be reached. The writes are File::WriteAt, File::Truncate,
// AppendToFile and CreateEmptyFileAt. A refused write fails with the
// system's disk-full error set (ENOSPC, ERROR_DISK_FULL), as a real one does.
// Unarmed, a write pays one relaxed load and a branch that is never taken.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace platform::faults {

// How a failing write fails.
enum class WriteFault {
    Refused,             // reported as failed (a full disk, an I/O error)
    ChangedByte,         // written whole and reported so, one byte garbled on its way
    ShortReportedWhole,  // only its first half written, yet reported as whole
};

struct WriteFailure {
    // Files whose names end with one of these (letter case aside); empty: every file.
    std::vector<std::string> names;
    // Matching writes that still pass before the first one fails.
    std::int64_t after = 0;
    // Only that one write fails, as a passing I/O error; any write may then fail,
    // cutting a file included. Otherwise the disk stays full: every matching write
    // from then on fails, except cutting a file shorter, which frees space.
    bool once = false;
    // From 0 up: only writes that reach past this size match, and the part below
    // the limit is written before the failure, as a file size limit does.
    std::int64_t sizeLimit = -1;
    // The two silent faults fail only the chosen File::WriteAt (as once does) and
    // report it as written: what only a read-back of the file can catch. Cutting and
    // creating files pass.
    WriteFault fault = WriteFault::Refused;
};

void Arm(const WriteFailure& failure);
// The first n writes pass; every later one fails.
void FailWritesAfter(std::int64_t n);
// Writes to files whose names end so fail (after that many of them passed).
void FailWritesTo(const std::string& nameEnd, std::int64_t after = 0);
// Writes reaching past the size fail; the part below it is written.
void FailWritesPast(std::int64_t sizeLimit);
// Counts the writes without failing any (WritesSeen tells how many an operation makes).
void CountWrites();
void Disarm();
// The system's words for a refused write.
std::string DiskFullText();

// Reads of files whose names end so fail as a damaged disk fails them (EIO,
// ERROR_CRC), on every host; empty: reads pass again. Independent of the writes.
void FailReadsOf(const std::string& nameEnd);
// The system's words for such a read.
std::string ReadFaultText();

class ScopedReadFailure {
public:
    explicit ScopedReadFailure(const std::string& nameEnd) { FailReadsOf(nameEnd); }
    ~ScopedReadFailure() { FailReadsOf({}); }
    ScopedReadFailure(const ScopedReadFailure&) = delete;
    ScopedReadFailure& operator=(const ScopedReadFailure&) = delete;
};

// Access to files and folders whose names end so (a trailing backslash aside) is
// refused as the system refuses a read-only file, or a folder the user may not
// write in (EACCES, ERROR_ACCESS_DENIED), on every host and also for root: opening
// such a file for writing, creating it (CreateEmptyFileAt) and making such a folder
// fail; with `reading`, opening it for reading too. Empty: access passes again.
// Independent of the writes and the reads.
void RefuseAccessTo(const std::string& nameEnd, bool reading = false);
// The system's words for such a refusal.
std::string AccessFaultText();

class ScopedAccessRefusal {
public:
    explicit ScopedAccessRefusal(const std::string& nameEnd, bool reading = false) { RefuseAccessTo(nameEnd, reading); }
    ~ScopedAccessRefusal() { RefuseAccessTo({}); }
    ScopedAccessRefusal(const ScopedAccessRefusal&) = delete;
    ScopedAccessRefusal& operator=(const ScopedAccessRefusal&) = delete;
};

// Renames and deletions of files whose names end so (for a rename, the file renamed
// or an existing file it would replace) are refused
// as the system refuses them while another program holds the file open without
// sharing its deletion (ERROR_SHARING_VIOLATION, EBUSY), the first `times` of them
// (-1: every one), on every host; empty: they pass again. An indexer or a virus
// scanner that holds a file for a moment, without the timing of a real one.
// Independent of the writes, the reads and the access.
void HoldFile(const std::string& nameEnd, int times = -1);
// How many renames and deletions the hold refused since it was set.
int HeldRefusals();
// The system's words for such a refusal.
std::string HeldFileText();

class ScopedHeldFile {
public:
    explicit ScopedHeldFile(const std::string& nameEnd, int times = -1) { HoldFile(nameEnd, times); }
    ~ScopedHeldFile() { HoldFile({}); }
    ScopedHeldFile(const ScopedHeldFile&) = delete;
    ScopedHeldFile& operator=(const ScopedHeldFile&) = delete;
};

// Matching writes since arming, the failed ones included, and how many failed.
std::int64_t WritesSeen();
std::int64_t WritesFailed();

// Armed for one scope.
class ScopedWriteFailure {
public:
    explicit ScopedWriteFailure(const WriteFailure& failure) { Arm(failure); }
    ~ScopedWriteFailure() { Disarm(); }
    ScopedWriteFailure(const ScopedWriteFailure&) = delete;
    ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;
};

namespace detail {

extern std::atomic<bool> armed;

inline bool Armed() { return armed.load(std::memory_order_relaxed); }

extern std::atomic<bool> readsArmed;

inline bool ReadsArmed() { return readsArmed.load(std::memory_order_relaxed); }
// Whether a read of the file fails.
bool ReadFails(const std::string& winPath);

extern std::atomic<bool> accessArmed;

inline bool AccessArmed() { return accessArmed.load(std::memory_order_relaxed); }
extern std::atomic<bool> heldArmed;

inline bool HeldArmed() { return heldArmed.load(std::memory_order_relaxed); }
// Whether a rename or deletion of the file is refused; when it is, the system's
// error is set as a held file sets it.
bool HeldRefuses(const std::string& winPath);

// Whether access to the file or folder is refused (writing: to change it or make
// it); when it is, the system's error is set as the refusal sets it.
bool AccessRefused(const std::string& winPath, bool writing);

// How many of the n bytes at pos of the file may be written: n when the write
// passes, fewer when it fails.
std::size_t AllowedWrite(const std::string& winPath, std::int64_t pos, std::size_t n);
// A write as it reaches the file: how many bytes, which bytes (a garbled copy, or
// the caller's when `bytes` stays empty), and whether it is reported as done.
struct PlannedWrite {
    std::size_t written = 0;
    bool reported = true;
    std::string bytes;
};
PlannedWrite PlanWrite(const std::string& winPath, std::int64_t pos, const char* data, std::size_t n);
// Whether the file may be cut or extended from its size (when known) to the other.
bool AllowedResize(const std::string& winPath, const Expected<std::int64_t>& fromSize, std::int64_t toSize);
// Whether the file may be created (or emptied).
bool AllowedCreate(const std::string& winPath);

}  // namespace detail

}  // namespace platform::faults
