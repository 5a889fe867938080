#pragma once
// Writes to one file, gathered in memory while they form one run of bytes and sent
// out together in one positioned write: the table's bulk mode keeps one run per
// file (records, memo blocks, index entries).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dbf/TableFile.h"
#include "platform/Result.h"

namespace dbf {

class WriteBehind {
public:
    // Takes the bytes at pos into the run when the run is empty or they start
    // inside it or right after it; otherwise false, and nothing is taken. The run's
    // bytes are always bytes written, never bytes of the file guessed.
    bool Gather(std::int64_t pos, const void* data, std::size_t n) {
        if (used_ == 0) {
            start_ = pos;
        } else if (pos < start_ || pos > End()) {
            return false;
        }
        const auto at = static_cast<std::size_t>(pos - start_);
        // The buffer grows by doubling and is kept between runs; only its first
        // used_ bytes are the run.
        if (bytes_.size() < at + n) bytes_.resize(std::max(at + n, 2 * bytes_.size()));
        std::memcpy(bytes_.data() + at, data, n);
        used_ = std::max(used_, at + n);
        return true;
    }

    // Sends the run out and empties it; the write's failure when it failed. The
    // file starts what was written on its way to the disk meanwhile.
    platform::Result WriteOut(TableFile& file) {
        if (used_ == 0) return {};
        platform::Result written = file.WriteRun(start_, bytes_.data(), used_);
        used_ = 0;
        return written;
    }

    void Drop() { used_ = 0; }
    bool Empty() const { return used_ == 0; }
    std::size_t Size() const { return used_; }
    // Where the run ends in the file.
    std::int64_t End() const { return start_ + static_cast<std::int64_t>(used_); }

private:
    std::int64_t start_ = 0;
    std::size_t used_ = 0;
    std::vector<char> bytes_;
};

}  // namespace dbf
