#pragma once
// Peak resident memory of this process, per phase: Linux lets a process reset its
// high-water mark (clear_refs 5), so each conversion gets its own peak.
#include <cstdint>

namespace bench {

// Starts a new phase; false where the kernel does not offer the reset.
bool ResetPeakMemory();
// Peak resident size in KiB since the last reset (VmHWM), or -1.
std::int64_t PeakMemoryKiB();
// Current resident size in KiB (VmRSS), or -1.
std::int64_t ResidentMemoryKiB();

} // namespace bench
