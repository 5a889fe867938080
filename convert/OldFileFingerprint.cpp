#include "convert/OldFileFingerprint.h"

#include <system_error>

#include "platform/FileTime.h"
#include "platform/Locale.h"

namespace convert {
namespace {

constexpr std::size_t TailBlock = 256 * 1024;
// Blocks on their way at most: memory stays flat when hashing falls behind.
constexpr std::size_t MostWaiting = 8;

} // namespace

OldFileFingerprint::OldFileFingerprint(bool taking) : taking_(taking) {
    if (!taking_) return;
    try {
        hashing_ = std::thread([this] { Hash(); });
    } catch (const std::system_error&) {
        // No thread to spare: the bytes are hashed as they are taken.
    }
}

OldFileFingerprint::~OldFileFingerprint() { StopHashing(); }

void OldFileFingerprint::Hash() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        std::vector<char> block = std::move(waiting_.front());
        waiting_.pop_front();
        changed_.notify_all();
        lock.unlock();
        sha_.Add(block.data(), block.size());
        lock.lock();
        spare_.push_back(std::move(block));
    }
}

void OldFileFingerprint::StopHashing() {
    if (!hashing_.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    hashing_.join();
}

void OldFileFingerprint::Take(std::int64_t offset, const void* bytes, std::size_t n) {
    if (!taking_ || offset != next_ || n == 0) return;
    next_ += static_cast<std::int64_t>(n);
    if (!hashing_.joinable()) {
        sha_.Add(bytes, n);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < MostWaiting; });
    std::vector<char> block;
    if (!spare_.empty()) {
        block = std::move(spare_.back());
        spare_.pop_back();
    }
    const char* const from = static_cast<const char*>(bytes);
    block.assign(from, from + n);
    waiting_.push_back(std::move(block));
    changed_.notify_all();
}

OldFileSeen OldFileFingerprint::Finish(const platform::File& file, const std::string& name) {
    OldFileSeen seen;
    seen.name = name;
    if (const platform::Expected<std::int64_t> size = file.Size()) seen.size = *size;
    if (const auto changed = platform::LastWriteTime(file.Path()))
        seen.changed = platform::ShortDateText(*changed) + " " + platform::LongTimeText(*changed);
    if (!taking_) return seen;
    // What was taken is hashed before the rest.
    StopHashing();
    std::vector<char> block(TailBlock);
    for (;;) {
        const platform::Expected<std::size_t> read = file.ReadSomeAt(next_, block.data(), block.size());
        // A file that cannot be read to its end has no fingerprint to keep.
        if (!read) return seen;
        if (*read == 0) break;
        sha_.Add(block.data(), *read);
        next_ += static_cast<std::int64_t>(*read);
    }
    seen.fingerprint = sha_.FinishHex();
    return seen;
}

} // namespace convert
