#include "convert/ProgressPace.h"

#include <algorithm>

#include "platform/Clock.h"
#include "support/Timing.h"

namespace convert {

ProgressPace::ProgressPace(Reporter& reporter, std::int32_t total)
    : reporter_(reporter), total_(std::max<std::int32_t>(total, 0)) {}

void ProgressPace::Done(std::int32_t done) {
    // The clock is read every few records only: a reading costs as much as a
    // record's field work.
    if (reported_ && ++sinceClock_ < ClockEvery) return;
    sinceClock_ = 0;
    const std::uint32_t now = platform::TickCount();
    if (reported_ && support::TickDifference(now, last_) < IntervalMs) return;
    reported_ = true;
    last_ = now;
    reporter_.Progress(done, total_);
}

void ProgressPace::Finished() { reporter_.Progress(total_, total_); }

} // namespace convert
