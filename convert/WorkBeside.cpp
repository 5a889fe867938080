/*
 * Passes blocks through a queue from the handing thread to the workers and keeps the spent buffers
 * for refilling. Hand queues a block, Run works on it and puts it among the spares, and Finish
 * lets the queue drain before it joins. One mutex guards the queue, the spares and the ending
 * flag, and one condition variable serves both waits.
 */
#include "convert/WorkBeside.h"

#include <system_error>
#include <utility>

namespace convert {

WorkBeside::WorkBeside(Work work, int threads) : work_(std::move(work)) {
    for (int t = 0; t < threads; ++t) {
        try {
            threads_.emplace_back([this, t] { Run(t); });
        } catch (const std::system_error&) {
            // No thread to spare: fewer work on the blocks, or none, and each block
            // is then worked on as it comes.
            break;
        }
    }
}

WorkBeside::~WorkBeside() {
    try {
        Finish();
    } catch (...) {
        // Given up on: whoever wanted the work's result asked Finish first.
    }
}

void WorkBeside::Run(int worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        // An empty queue here means ending_ is set, so blocks still waiting at the end are worked
        // on first.
        if (waiting_.empty()) return;
        std::vector<char> block = std::move(waiting_.front());
        waiting_.pop_front();
        changed_.notify_all();
        lock.unlock();
        try {
            work_(block, worker);
        } catch (...) {
            const std::lock_guard<std::mutex> failed(mutex_);
            // The first failure is kept and the loop goes on, so the queue still drains and Hand
            // is not left waiting.
            if (!failure_) failure_ = std::current_exception();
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
    if (threads_.empty()) {
        work_(block, 0);
        const std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(block));
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // With 2 threads, 16 blocks may wait.
    changed_.wait(lock, [this] { return waiting_.size() < MostWaiting * threads_.size(); });
    waiting_.push_back(std::move(block));
    changed_.notify_all();
}

void WorkBeside::Finish() {
    if (!threads_.empty()) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }
    // Emptied as it is thrown, so the destructor's Finish does not throw it again.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

} // namespace convert
