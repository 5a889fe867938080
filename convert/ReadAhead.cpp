#include "convert/ReadAhead.h"

#include <algorithm>

#include "platform/File.h"

namespace convert {

ReadAhead::ReadAhead(const platform::File& file, std::size_t recordSize, std::int32_t count, std::int32_t perBlock)
    : file_(file),
      recordSize_(recordSize),
      count_(count),
      perBlock_(std::max(perBlock, 1)),
      blocks_(count_ <= 0 ? 0 : (count_ + perBlock_ - 1) / perBlock_) {
    for (Buffer& buffer : buffers_) buffer.bytes.resize(static_cast<std::size_t>(perBlock_) * recordSize_);
    thread_ = std::thread([this] { Run(); });
}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ReadAhead::Run() {
    for (std::int32_t block = 0; block < blocks_; ++block) {
        Buffer& buffer = buffers_[static_cast<std::size_t>(block) % Buffers];
        {
            // A buffer is read into again once the loop is done with the block it held.
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return quit_ || block - released_ < static_cast<std::int32_t>(Buffers); });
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
        }
        changed_.notify_all();
    }
}

ReadAhead::Block ReadAhead::Next() {
    if (taken_ >= blocks_) return {};
    Buffer& buffer = buffers_[static_cast<std::size_t>(taken_) % Buffers];
    std::unique_lock lock(mutex_);
    // The block given last is done with.
    released_ = taken_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return buffer.read; });
    buffer.read = false;
    ++taken_;
    return {buffer.bytes.data(), buffer.held};
}

} // namespace convert
