#pragma once
// What the processes a benchmark launched hold in memory, read from /proc.
#include <vector>

namespace bench {

// Every process below `root` (children, their children, ...), not `root` itself.
std::vector<int> descendants_of(int root);

// The proportional set size of the processes in kB: shared pages count once, split between them.
long pss_kb(const std::vector<int>& pids);

}  // namespace bench
