/*
 * Cuts binary data into runs of printable ASCII and searches each run for a drive start followed
 * by the install name.
 */
#include "wow_path/product_db_scan.hpp"

#include "common/text/text.hpp"

namespace qm::wow_path {

namespace {

constexpr std::string_view kInstallName = "World of Warcraft";

// Bytes from 0x80 up fail whether char is signed or not: they are negative or above 0x7e.
bool is_printable(char c) { return c >= 0x20 && c <= 0x7e; }

std::size_t find_install_name(std::string_view run, std::size_t from) {
  for (std::size_t at = from; at + kInstallName.size() <= run.size(); ++at)
    if (equals_ignoring_ascii_case(run.substr(at, kInstallName.size()), kInstallName)) return at;
  return std::string_view::npos;
}

void scan_run(std::string_view run, std::vector<std::string>& matches) {
  std::size_t start = 0;
  while (start + 3 <= run.size()) {
    if (!(is_ascii_letter(run[start]) && run[start + 1] == ':' && (run[start + 2] == '/' || run[start + 2] == '\\'))) {
      ++start;
      continue;
    }
    const std::size_t name = find_install_name(run, start + 3);
    // No later start in this run can reach the name either.
    if (name == std::string_view::npos) return;
    const std::size_t end = name + kInstallName.size();
    // The leftmost drive start wins, so "C:/a D:/World of Warcraft" gives that whole text as one
    // match.
    matches.emplace_back(run.substr(start, end - start));
    start = end;
  }
}

}  // namespace

std::vector<std::string> product_db_install_paths(std::string_view bytes) {
  std::vector<std::string> matches;
  std::size_t start = 0;
  // The extra step at bytes.size() closes a run that reaches the end of the data.
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || !is_printable(bytes[i])) {
      if (i > start) scan_run(bytes.substr(start, i - start), matches);
      start = i + 1;
    }
  }
  return matches;
}

}  // namespace qm::wow_path
