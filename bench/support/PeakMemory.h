#pragma once

// The process's resident-memory peak, reset before a measured step so the figure is that
// step's own (Linux: writing 5 to clear_refs resets VmHWM to the current resident size).
#include <malloc.h>

#include <fstream>
#include <string>

namespace korvalo::bench {

inline long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

// A fixed mmap threshold makes every large buffer its own mapping, returned when freed, so
// the resident peak shows the buffers a step holds at once rather than heap left over.
inline void resetPeakMemory() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Resident KiB above the current level that the process reached since resetPeakMemory().
inline long peakAboveKiB(long baselineKiB) {
    return statusKiB("VmHWM") - baselineKiB;
}

} // namespace korvalo::bench
