#pragma once
// The old file as a conversion read it, for the agenda's history: its size, time
// of last change and SHA-256 fingerprint. The bytes are taken as the record loop
// reads them block by block, so that the file is read once; what the loop leaves
// unread (a tail shorter than a record, records added after it counted them) is
// read at the end. The hashing runs on a thread of its own, beside the loop,
// with a few blocks of copies between them; without a thread to spare it runs on
// the loop's.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>
#include <string>

#include "convert/WorkBeside.h"
#include "platform/File.h"
#include "platform/Sha256.h"

namespace convert {

struct OldFileSeen {
    std::string name;         // as the converter names it
    std::optional<std::int64_t> size;  // none when unknown
    std::string changed;      // date and time of the last change, as the log writes them; empty when unknown
    std::string fingerprint;  // 64 hex digits; empty when the file could not be read whole
};

class OldFileFingerprint {
public:
    // Not taking: only the size and the time are found at the end.
    explicit OldFileFingerprint(bool taking = true);
    OldFileFingerprint(const OldFileFingerprint&) = delete;
    OldFileFingerprint& operator=(const OldFileFingerprint&) = delete;

    // Bytes of the file from offset on, as they were read. Bytes that do not
    // follow the ones taken so far are left for Finish.
    void Take(std::int64_t offset, const void* bytes, std::size_t n);
    // The same for bytes handed over in order on a thread of its own, which hashes
    // them where they lie, without a copy (ReadAhead's second reader). Either this
    // or Take, for the whole file; Finish comes after that thread has ended.
    void TakeInPlace(std::int64_t offset, const void* bytes, std::size_t n);
    bool Taking() const { return taking_; }
    // Reads what was not taken, to the file's end, through the open file.
    OldFileSeen Finish(const platform::File& file, const std::string& name);

private:
    bool taking_;
    platform::Sha256 sha_;
    std::int64_t next_ = 0;
    // The bytes taken and not yet handed to the hashing.
    std::vector<char> pending_;
    // The copies on their way to the hashing.
    std::optional<WorkBeside> hashing_;
};

} // namespace convert
