#pragma once
// A file's data flushed to the disk on a thread of its own while the program goes
// on writing the file, so that the flush that makes it durable at the end finds
// little left to wait for: on a disk with a cache of its own, flushing a few
// hundred MB at once takes about as long as making them did.
//
// It only ever adds flushes: the flush at the end (FlushFile) is made all the
// same. A flush that fails here is kept and given by Settle, because the system
// reports a failed write to the disk to one flush only; the one at the end could
// then succeed on data that never arrived.
#include <atomic>
#include <thread>

#include "platform/Result.h"

namespace platform {

class File;

class FlushBehind {
public:
    FlushBehind() = default;
    // Waits for a flush under way; its failure then has nobody to tell.
    ~FlushBehind();
    FlushBehind(const FlushBehind&) = delete;
    FlushBehind& operator=(const FlushBehind&) = delete;

    // Starts flushing what was written to the file so far and returns at once.
    // While an earlier flush still runs it does nothing: what this one would have
    // flushed, the next one or the one at the end does. The file must stay open,
    // and must not be closed or reopened, until Settle.
    void Request(const File& file);
    // Waits for the flush under way; the first failure of a flush since the last
    // Settle (the system's words and the file), success when there was none.
    Result Settle();

private:
    void Join();

    std::thread thread_;
    std::atomic<bool> running_{false};
    // Written by the flush's thread before it ends; read after joining it.
    Result latest_;
    Result failure_;
};

} // namespace platform
