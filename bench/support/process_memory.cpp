#include "support/process_memory.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace bench {

namespace {

// The fields of /proc/<pid>/stat after the command name, which may hold spaces and parentheses
// and so is skipped up to its last closing parenthesis.
std::istringstream stat_fields(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = line.rfind(')');
  return std::istringstream(close == std::string::npos ? "" : line.substr(close + 1));
}

// The parent of a process: the second field.
int parent_of(int pid) {
  std::istringstream fields = stat_fields(pid);
  char state = 0;
  int parent = -1;
  fields >> state >> parent;
  return parent;
}

// The sum of one field of the processes' memory roll-ups, in kB.
long rollup_kb(const std::vector<int>& pids, std::string_view field) {
  long total = 0;
  for (int pid : pids) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
      if (line.starts_with(field)) {
        total += std::stol(line.substr(field.size()));
        break;
      }
    }
  }
  return total;
}

}  // namespace

std::vector<int> descendants_of(int root) {
  std::multimap<int, int> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const int pid = std::stoi(name);
    children.emplace(parent_of(pid), pid);
  }
  std::vector<int> found;
  std::vector<int> pending{root};
  while (!pending.empty()) {
    const int parent = pending.back();
    pending.pop_back();
    for (auto [it, end] = children.equal_range(parent); it != end; ++it) {
      found.push_back(it->second);
      pending.push_back(it->second);
    }
  }
  return found;
}

double cpu_ms(const std::vector<int>& pids) {
  const double tick_ms = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  double total = 0;
  for (int pid : pids) {
    std::istringstream fields = stat_fields(pid);
    std::string field;
    // utime and stime are the 12th and 13th fields after the name.
    for (int index = 1; index <= 11 && fields >> field; ++index) {
    }
    long user = 0, system = 0;
    if (fields >> user >> system) total += static_cast<double>(user + system) * tick_ms;
  }
  return total;
}

std::string process_name(int pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

long pss_kb(const std::vector<int>& pids) { return rollup_kb(pids, "Pss:"); }

long anonymous_pss_kb(const std::vector<int>& pids) { return rollup_kb(pids, "Pss_Anon:"); }

}  // namespace bench
