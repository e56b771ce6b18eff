#pragma once
// What the processes a benchmark launched hold in memory and have used of the processor, from /proc.
#include <string>
#include <vector>

namespace bench {

// Every process below `root` (children, their children, ...), not `root` itself.
std::vector<int> descendants_of(int root);

// The processor time the processes have used so far (user and system), in ms.
double cpu_ms(const std::vector<int>& pids);

// The process's command name ("quillmarrow", "WebKitWebProces", ...).
std::string process_name(int pid);

// The proportional set size of the processes in kB: shared pages count once, split between them.
long pss_kb(const std::vector<int>& pids);

// The part of that in memory backed by no file (heaps, JIT code, pixel buffers): unlike the shared
// libraries' pages, it does not change with whatever else runs on the machine.
long anonymous_pss_kb(const std::vector<int>& pids);

}  // namespace bench
