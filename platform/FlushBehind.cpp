/*
 * Keeps at most one flush thread going: running_ lets Request see without waiting whether it is
 * still busy, and latest_ is read only after a join.
 */
#include "platform/FlushBehind.h"

#include <system_error>
#include <utility>

#include "platform/File.h"

namespace platform {

FlushBehind::~FlushBehind() { Join(); }

void FlushBehind::Request(const File& file) {
    if (running_.load(std::memory_order_acquire)) return;
    // A finished thread is still joinable, and assigning to a joinable std::thread ends the
    // program.
    Join();
    running_.store(true, std::memory_order_relaxed);
    try {
        thread_ = std::thread([this, &file] {
            latest_ = file.FlushData();
            running_.store(false, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread to spare: the flush at the end does it all.
        running_.store(false, std::memory_order_relaxed);
    }
}

Result FlushBehind::Settle() {
    Join();
    return std::exchange(failure_, Result());
}

void FlushBehind::Join() {
    if (!thread_.joinable()) return;
    thread_.join();
    failure_ = FirstFailure(std::move(failure_), std::exchange(latest_, Result()));
}

} // namespace platform
