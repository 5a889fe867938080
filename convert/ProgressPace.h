#pragma once
// Passes a table's progress on at most about ten times a second, so that a screen
// or a terminal that shows it costs nothing per record.
#include <cstdint>

#include "convert/Reporter.h"

namespace convert {

class ProgressPace {
public:
    ProgressPace(Reporter& reporter, std::int32_t total);
    // Records gone through so far; reported when a tenth of a second has passed
    // since the last report (the first call always reports).
    void Done(std::int32_t done);
    // The loop is over: reports all records as done.
    void Finished();

    static constexpr std::int32_t IntervalMs = 100;
    // The clock is looked at every this many records.
    static constexpr std::int32_t ClockEvery = 32;

private:
    Reporter& reporter_;
    std::int32_t total_;
    std::uint32_t last_ = 0;
    bool reported_ = false;
    std::int32_t sinceClock_ = 0;
};

} // namespace convert
