/*
 * Fills a small ring of buffers on one thread while the record loop empties it through Next; block
 * b lies in buffer b modulo the ring's size. A second thread may pass the same buffers to beside_.
 * The counters readTo_, released_ and passed_, kept under one mutex and signalled through one
 * condition variable, decide when a buffer may be used or filled again.
 */
#include "convert/ReadAhead.h"

#include <algorithm>
#include <utility>

#include "platform/File.h"

namespace convert {

// The number of blocks is rounded up: 1000 records at 300 per block give (1000 + 299) / 300 = 4
// blocks, the last of 100 records.
ReadAhead::ReadAhead(const platform::File& file, std::size_t recordSize, std::int32_t count, std::int32_t perBlock,
                     Beside beside)
    : file_(file),
      recordSize_(recordSize),
      count_(count),
      perBlock_(std::max(perBlock, 1)),
      blocks_(count_ <= 0 ? 0 : (count_ + perBlock_ - 1) / perBlock_),
      beside_(std::move(beside)),
      // A few blocks ahead of the loop; more when a second reader may lag behind it.
      buffers_(beside_ ? 8 : 4) {
    for (Buffer& buffer : buffers_) buffer.bytes.resize(static_cast<std::size_t>(perBlock_) * recordSize_);
    // With no second reader passed_ starts at its end value, so released_ alone holds Run back.
    if (!beside_) passed_ = blocks_;
    thread_ = std::thread([this] { Run(); });
    if (!beside_) return;
    try {
        besideThread_ = std::thread([this] { PassBeside(); });
    } catch (...) {
        // A constructor that throws gets no destructor call, and destroying a std::thread still
        // joinable ends the program, so the first thread is joined here.
        Quit();
        throw;
    }
}

ReadAhead::~ReadAhead() { Quit(); }

void ReadAhead::Quit() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    for (std::thread* thread : {&thread_, &besideThread_})
        if (thread->joinable()) thread->join();
}

void ReadAhead::PassBeside() {
    for (std::int32_t block = 0; block < blocks_; ++block) {
        Buffer& buffer = Of(block);
        std::int32_t held = 0;
        {
            std::unique_lock lock(mutex_);
            // Waits on readTo_, not on buffer.read, which Next may already have cleared.
            changed_.wait(lock, [&] { return quit_ || readTo_ > block; });
            if (quit_) return;
            held = buffer.held;
        }
        beside_(std::int64_t{block} * perBlock_ * static_cast<std::int64_t>(recordSize_), buffer.bytes.data(),
                static_cast<std::size_t>(held) * recordSize_);
        {
            const std::lock_guard lock(mutex_);
            passed_ = block + 1;
        }
        changed_.notify_all();
    }
}

void ReadAhead::Run() {
    for (std::int32_t block = 0; block < blocks_; ++block) {
        Buffer& buffer = Of(block);
        {
            // A buffer is read into again once the loop and the second reader are
            // done with the block it held.
            const auto buffers = static_cast<std::int32_t>(buffers_.size());
            std::unique_lock lock(mutex_);
            // With 4 buffers and both counters at 2, block 5 may be read (5 - 2 = 3), but block 6
            // waits, since its buffer still holds block 2.
            changed_.wait(lock, [&] { return quit_ || block - std::min(released_, passed_) < buffers; });
            if (quit_) return;
        }
        const std::int32_t first = block * perBlock_;
        const std::int32_t n = std::min(perBlock_, count_ - first);
        const platform::Expected<std::size_t> got = file_.ReadSomeAt(
            std::int64_t{first} * static_cast<std::int64_t>(recordSize_), buffer.bytes.data(),
            static_cast<std::size_t>(n) * recordSize_);
        // A block that cannot be read holds no record: the loop reads them one by one.
        const auto held = got ? static_cast<std::int32_t>(*got / recordSize_) : 0;
        {
            const std::lock_guard lock(mutex_);
            buffer.held = held;
            buffer.read = true;
            readTo_ = block + 1;
        }
        changed_.notify_all();
    }
}

ReadAhead::Block ReadAhead::Next() {
    if (taken_ >= blocks_) return {};
    Buffer& buffer = Of(taken_);
    std::unique_lock lock(mutex_);
    // The block given last is done with.
    released_ = taken_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return buffer.read; });
    // Cleared before this block can be released, so that once the ring comes round, Next waits for
    // the new read.
    buffer.read = false;
    ++taken_;
    return {buffer.bytes.data(), buffer.held};
}

} // namespace convert
