#include "convert/WorkBeside.h"

#include <system_error>
#include <utility>

namespace convert {

WorkBeside::WorkBeside(Work work) : work_(std::move(work)) {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to spare: each block is worked on as it comes.
    }
}

WorkBeside::~WorkBeside() {
    try {
        Finish();
    } catch (...) {
        // Given up on: whoever wanted the work's result asked Finish first.
    }
}

void WorkBeside::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        std::vector<char> block = std::move(waiting_.front());
        waiting_.pop_front();
        changed_.notify_all();
        lock.unlock();
        try {
            if (!failure_) work_(block);
        } catch (...) {
            failure_ = std::current_exception();
        }
        lock.lock();
        spare_.push_back(std::move(block));
    }
}

std::vector<char> WorkBeside::Spare() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (spare_.empty()) return {};
    std::vector<char> block = std::move(spare_.back());
    spare_.pop_back();
    return block;
}

void WorkBeside::Hand(std::vector<char> block) {
    if (!thread_.joinable()) {
        work_(block);
        const std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(block));
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < MostWaiting; });
    waiting_.push_back(std::move(block));
    changed_.notify_all();
}

void WorkBeside::Finish() {
    if (thread_.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

} // namespace convert
