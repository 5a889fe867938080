#pragma once
// The longest stretch between two handlings of the window's input during a run:
// in the processor time of the window's thread (work done there instead of on the
// run's thread), and in time on the clock (the window waiting for the run). Time
// in which the machine ran other programs (a loaded test machine) is not the
// program's doing: the clock's limit is the looser one.
#include <chrono>

// A handling of input that takes 50 ms.
void SlowHandling();

// While it lives, every write of the program sleeps a moment, so that a
// run lasts long enough for its progress to move on several times however fast
// the machine converts.
class SlowWrites {
public:
    SlowWrites();
    ~SlowWrites();
    SlowWrites(const SlowWrites&) = delete;
    SlowWrites& operator=(const SlowWrites&) = delete;
};

class PollGaps {
public:
    // A handling of input.
    void Handled();
    // Outside the stretch looked at: the next handling starts a new stretch.
    void Outside() { started_ = false; }

    std::chrono::milliseconds Longest() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(longest_);
    }
    std::chrono::milliseconds LongestWait() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(longestWait_);
    }

private:
    bool started_ = false;
    std::chrono::nanoseconds last_{};
    std::chrono::nanoseconds longest_{};
    std::chrono::steady_clock::time_point lastSeen_{};
    std::chrono::nanoseconds longestWait_{};
};
