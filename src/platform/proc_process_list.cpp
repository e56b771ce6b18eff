/*
 * Tells whether a program is running by walking the numbered folders under the proc root and
 * comparing the image name with each process's comm text, then with the file name in its command
 * line. Nothing is kept between calls.
 */
#include "platform/proc_process_list.hpp"

#include "common/files/whole_file.hpp"
#include "common/text/text.hpp"

#include <algorithm>
#include <string>
#include <system_error>

namespace qm::platform {
namespace {

bool is_process_folder(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The file's bytes up to the first line feed or NUL; empty when it cannot be read (the process
// may have ended since the listing).
std::string first_field(const std::filesystem::path& file) {
  const Result<std::string> bytes = read_whole_file(file);
  if (!bytes) return "";
  // comm ends in a line feed and cmdline parts its arguments with NULs, so one cut serves both.
  // The explicit length 2 keeps the NUL in the search set.
  return bytes->substr(0, bytes->find_first_of(std::string_view("\n\0", 2)));
}

std::string_view last_component(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

ProcProcessList::ProcProcessList(std::filesystem::path proc_root) : proc_root_(std::move(proc_root)) {}

bool ProcProcessList::image_running(std::string_view image_name) {
  std::error_code error;
  std::filesystem::directory_iterator entries(proc_root_, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::path& process = entries->path();
    if (!is_process_folder(process)) continue;
    if (equals_ignoring_ascii_case(first_field(process / "comm"), image_name)) return true;
    // Linux cuts comm to 15 characters, so a longer name such as LongProgramName.exe can match
    // only here.
    if (equals_ignoring_ascii_case(last_component(first_field(process / "cmdline")), image_name)) return true;
  }
  return false;
}

}  // namespace qm::platform
