/*
 * Reads the memory figures anew at each call, from Linux's /proc files and glibc's mallinfo2; a
 * /proc file that cannot be opened gives 0.
 */
#include "bench/support/process_memory.hpp"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace tb::bench {
namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// A "VmXXX:   1234 kB" line of /proc/self/status.
double statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key + ":") {
            double kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

}  // namespace

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    // The second field counts resident pages: 2,560 pages of 4,096 bytes make 10 MB.
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

double peakResidentMegabytes() {
    return statusKilobytes("VmHWM") * 1024.0 / kMegabyte;
}

double heapInUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    // uordblks leaves out large blocks mapped on their own; hblkhd adds them.
    return static_cast<double>(info.uordblks + info.hblkhd) / kMegabyte;
}

}  // namespace tb::bench
