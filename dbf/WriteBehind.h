#pragma once
// Writes to one file, gathered in memory while they form one run of bytes and sent
// out together in one positioned write: the table's bulk mode keeps one run per
// file (records, memo blocks, index entries).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/File.h"
#include "platform/FlushBehind.h"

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

    // Sends the run out and empties it; the write's failure when it failed. What
    // was written goes on towards the disk meanwhile (StartWriteBack, and every so
    // many MiB a flush beside the writes), so that the table's flush at the end has
    // little left to wait for.
    platform::Result WriteOut(platform::File& file) {
        if (used_ == 0) return {};
        platform::Result written = file.WriteAt(start_, bytes_.data(), used_);
        if (written) StartWriteBack(file);
        used_ = 0;
        return written;
    }

    // Waits for the flush beside the writes; its failure, if it had one. Before
    // the file is closed.
    platform::Result Settle() { return flusher_.Settle(); }

    void Drop() { used_ = 0; }
    bool Empty() const { return used_ == 0; }
    std::size_t Size() const { return used_; }
    // Where the run ends in the file.
    std::int64_t End() const { return start_ + static_cast<std::int64_t>(used_); }

private:
    // Runs written one after the other, each starting inside the last or right
    // after it (a table's next records start on its end byte), make a stretch. Its
    // whole pages are started on their way in steps of some MiB: a call costs the
    // system about as much for a few pages as for many, and a page that the next
    // run fills up is not sent twice.
    static constexpr std::int64_t Page = 4096;
    static constexpr std::int64_t WriteBackStep = 4 << 20;
    // A disk that keeps a cache of its own makes a flush wait for all that was
    // written since the last one: flushed beside the writes in steps this large,
    // the flush at the end waits for the last step only.
    static constexpr std::int64_t FlushStep = 32 << 20;
    void StartWriteBack(platform::File& file) {
        if (start_ < stretchStart_ || start_ > stretchEnd_) stretchStart_ = start_;
        stretchEnd_ = std::max(stretchEnd_, End());
        const std::int64_t whole = stretchEnd_ / Page * Page;
        if (whole - stretchStart_ < WriteBackStep) return;
        file.StartWriteBack(stretchStart_, whole - stretchStart_);
        startedSinceFlush_ += whole - stretchStart_;
        stretchStart_ = whole;
        if (startedSinceFlush_ < FlushStep) return;
        flusher_.Request(file);
        startedSinceFlush_ = 0;
    }

    std::int64_t start_ = 0;
    std::size_t used_ = 0;
    std::vector<char> bytes_;
    // The stretch written whose pages have not been started yet.
    std::int64_t stretchStart_ = 0;
    std::int64_t stretchEnd_ = -1;
    std::int64_t startedSinceFlush_ = 0;
    platform::FlushBehind flusher_;
};

}  // namespace dbf
