#pragma once
// Work on blocks of bytes done by a thread of its own beside the record loop: the
// loop hands copies over and goes on, the thread works on them in the order they
// came. At most a few blocks wait (memory stays flat when the thread falls
// behind); spent blocks are kept for the next copies. Without a thread to spare,
// each block is worked on as it is handed over, on the loop's thread.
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
    using Work = std::function<void(const std::vector<char>& block)>;

    explicit WorkBeside(Work work);
    // Waits for the blocks handed over.
    ~WorkBeside();
    WorkBeside(const WorkBeside&) = delete;
    WorkBeside& operator=(const WorkBeside&) = delete;

    // A spent block to fill again, as it was handed over (its bytes are the old
    // ones); empty when there is none.
    std::vector<char> Spare();
    // Hands a filled block over; waits while too many wait already.
    void Hand(std::vector<char> block);
    // Waits until every block handed over is worked on, and ends the thread. A
    // failure of the work comes out here, on the caller's thread.
    void Finish();

private:
    static constexpr std::size_t MostWaiting = 8;
    void Run();

    Work work_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> waiting_;
    std::vector<std::vector<char>> spare_;
    bool ending_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace convert
