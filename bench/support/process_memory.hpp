#pragma once
// The benchmark process's memory as the system sees it (resident pages) and as the allocator
// sees it (bytes handed out and not yet given back), in megabytes.
namespace tb::bench {

double residentMegabytes();
// The most that was resident at any time so far.
double peakResidentMegabytes();
double heapInUseMegabytes();

}  // namespace tb::bench
