#pragma once
// Work on blocks of bytes done by threads of their own beside the record loop: the
// loop hands copies over and goes on, the threads take them in the order they
// came (one thread works on them in that order; several finish them in any). At
// most a few blocks per thread wait (memory stays flat when the threads fall
// behind); spent blocks are kept for the next copies. Without a thread to spare,
// each block is worked on as it is handed over, on the loop's thread.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace convert {

class WorkBeside {
public:
    // `worker` is the number of the thread that works on the block, from 0: work of
    // one number is never done at the same time as other work of that number.
    using Work = std::function<void(const std::vector<char>& block, int worker)>;

    explicit WorkBeside(Work work, int threads = 1);
    // The threads there are to work on blocks (0: the blocks are worked on as they
    // are handed over), as numbered for Work.
    int Workers() const { return std::max(1, static_cast<int>(threads_.size())); }
    // Waits for the blocks handed over.
    ~WorkBeside();
    WorkBeside(const WorkBeside&) = delete;
    WorkBeside& operator=(const WorkBeside&) = delete;

    // A spent block to fill again, as it was handed over (its bytes are the old
    // ones); empty when there is none.
    std::vector<char> Spare();
    // Hands a filled block over; waits while too many wait already.
    void Hand(std::vector<char> block);
    // Waits until every block handed over is worked on, and ends the threads. A
    // failure of the work comes out here, on the caller's thread.
    void Finish();

private:
    static constexpr std::size_t MostWaiting = 8;
    void Run(int worker);

    Work work_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> waiting_;
    std::vector<std::vector<char>> spare_;
    bool ending_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

} // namespace convert
