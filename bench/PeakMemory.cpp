/*
 * Reads and resets the kernel's memory counters for the running process through text files under
 * /proc/self; each figure is read anew on every call.
 */
#include "bench/PeakMemory.h"

#include <fstream>
#include <string>

namespace bench {
namespace {

std::int64_t StatusValueKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == key + ":") {
            std::int64_t value = -1;
            status >> value;
            return value;
        }
        // Drops the rest of the line, so the next word read is again a key.
        status.ignore(4096, '\n');
    }
    return -1;
}

} // namespace

bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

std::int64_t PeakMemoryKiB() { return StatusValueKiB("VmHWM"); }
std::int64_t ResidentMemoryKiB() { return StatusValueKiB("VmRSS"); }

} // namespace bench
