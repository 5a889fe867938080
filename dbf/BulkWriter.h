#pragma once
// The state of bulk mode (dbTableBulk.cpp): whether it is on, whether a write of
// it failed and why, and the runs gathered for the three files with what must
// follow them (the data file's header, the memo file's next free block).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "dbf/WriteBehind.h"
#include "platform/Result.h"

namespace dbf {

class BulkWriter {
public:
    static constexpr std::size_t DefaultBufferSize = 256 * 1024;

    bool On() const { return on_; }
    // A write failed while the runs went out: every later append, post and the end
    // of the mode give its reason.
    bool Failed() const { return failed_; }
    const platform::Result& Failure() const { return failure_; }
    std::size_t BufferSize() const { return bufferSize_; }

    // True when the mode starts here (it may be on already: the size changes).
    bool Begin(std::size_t bufferSize) {
        bufferSize_ = std::max<std::size_t>(bufferSize, 1);
        if (on_) return false;
        on_ = true;
        failed_ = false;
        return true;
    }
    void End() {
        on_ = false;
        failed_ = false;
    }
    void Fail(platform::Result why) {
        failed_ = true;
        failure_ = std::move(why);
    }

    WriteBehind& DataRun() { return dataRun_; }
    WriteBehind& MemoRun() { return memoRun_; }
    WriteBehind& IndexRun() { return indexRun_; }
    const WriteBehind& DataRun() const { return dataRun_; }
    // A run that reached its size goes out.
    bool AnyFull() const {
        return dataRun_.Size() >= bufferSize_ || memoRun_.Size() >= bufferSize_ || indexRun_.Size() >= bufferSize_;
    }
    std::size_t LargestRun() const { return std::max({dataRun_.Size(), memoRun_.Size(), indexRun_.Size()}); }

    // The header, and the memo file's next free block, changed since they went out.
    void HeaderChanged() { headerPending_ = true; }
    void MemoHeaderChanged() { memoHeaderPending_ = true; }
    bool HeaderPending() const { return headerPending_; }
    bool MemoHeaderPending() const { return memoHeaderPending_; }
    // The runs and what would follow them are forgotten (sent, or lost).
    void DropRuns() {
        dataRun_.Drop();
        memoRun_.Drop();
        indexRun_.Drop();
        headerPending_ = false;
        memoHeaderPending_ = false;
    }

private:
    bool on_ = false;
    bool failed_ = false;
    platform::Result failure_;
    std::size_t bufferSize_ = DefaultBufferSize;
    WriteBehind dataRun_;
    WriteBehind memoRun_;
    WriteBehind indexRun_;
    bool headerPending_ = false;
    bool memoHeaderPending_ = false;
};

}  // namespace dbf
