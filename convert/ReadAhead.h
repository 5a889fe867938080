#pragma once
// The old file read ahead of the record loop, on a thread of its own, in blocks of
// whole records that follow each other from the first: while the loop works on
// one block, the thread reads the next few (memory stays at those few blocks,
// whatever the file's size). Only positioned reads of the open file, which the
// loop's own reads may run beside. Each block may also go, without a copy, to a
// second reader of its own (the fingerprint of the file).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
class File;
}

namespace convert {

class ReadAhead {
public:
    // Given `beside`, each block read is also handed to it, in order, on a thread
    // of its own (the old file's fingerprint), with its place in the file and the
    // bytes read; a buffer is read into again once both are done with it.
    using Beside = std::function<void(std::int64_t offset, const std::uint8_t* bytes, std::size_t n)>;

    // Blocks of perBlock records of recordSize bytes, of the first `count` records.
    // Throws std::system_error when no thread can be had.
    ReadAhead(const platform::File& file, std::size_t recordSize, std::int32_t count, std::int32_t perBlock,
              Beside beside = {});
    // Ends the thread (after the read under way).
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    struct Block {
        std::uint8_t* bytes = nullptr;  // the loop may change them
        std::int32_t held = 0;  // whole records read; fewer than asked for when a read failed or came short
    };
    // The next block, in order from the first, waiting for its read; valid until
    // the next call. A block past the records holds none.
    Block Next();

private:
    struct Buffer {
        std::vector<std::uint8_t> bytes;
        std::int32_t held = 0;
        bool read = false;
    };
    void Run();
    void PassBeside();
    // Ends the threads (after the read and the pass under way).
    void Quit();
    Buffer& Of(std::int32_t block) { return buffers_[static_cast<std::size_t>(block) % buffers_.size()]; }

    const platform::File& file_;
    const std::size_t recordSize_;
    const std::int32_t count_;
    const std::int32_t perBlock_;
    const std::int32_t blocks_;
    const Beside beside_;
    std::vector<Buffer> buffers_;
    std::int32_t taken_ = 0;  // blocks given to the loop so far

    std::mutex mutex_;
    std::condition_variable changed_;
    std::int32_t readTo_ = 0;    // blocks read
    std::int32_t released_ = 0;  // blocks the loop is done with
    std::int32_t passed_ = 0;    // blocks beside is done with
    bool quit_ = false;
    std::thread thread_;
    std::thread besideThread_;
};

} // namespace convert
