#pragma once
// The longest stretch of work between two handlings of the window's input during a
// table, in the processor time of the converting thread: time in which the
// machine ran other programs (a loaded test machine) is not the program's doing
// and does not count.
#include <chrono>


// A handling of input that takes 50 ms: it stretches a table in time, so that the
// progress (shown at most ten times a second) moves however fast the machine
// converts.
void SlowHandling();

class PollGaps {
public:
    // A handling of input inside the table's record loop.
    void Handled();
    // Outside the loop: the next handling starts a new stretch.
    void Outside() { started_ = false; }

    std::chrono::milliseconds Longest() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(longest_);
    }

private:
    bool started_ = false;
    std::chrono::nanoseconds last_{};
    std::chrono::nanoseconds longest_{};
};

