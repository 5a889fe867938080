#pragma once
#include <cstdint>

namespace support {

// Waits the milliseconds while processing window messages (at least once).
void Delay(std::int32_t milliseconds);
// Waits the milliseconds without processing anything.
void BusyWait(std::int32_t milliseconds);

} // namespace support
