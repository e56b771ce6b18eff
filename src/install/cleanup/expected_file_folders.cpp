/*
 * Derives add-on folder names from path text alone, without looking at the disk.
 */
#include "install/cleanup/expected_file_folders.hpp"

#include "common/files/path_helpers.hpp"
#include "common/text/text.hpp"
#include "common/text/text_lists.hpp"

namespace qm::install {

std::optional<std::string> addon_folder_of_expected_file(std::string_view expected_file) {
  const std::vector<std::string> segments = split_path_segments(with_forward_slashes(expected_file), '/');
  if (segments.empty()) return std::nullopt;
  // Stopping one short of the end guarantees a following segment: "Interface\AddOns\Foo\Foo.toc"
  // gives "Foo", while "Interface/AddOns" falls back to "Interface".
  for (std::size_t index = 0; index + 1 < segments.size(); ++index)
    if (equals_ignoring_ascii_case(segments[index], "AddOns")) return segments[index + 1];
  return segments.front();
}

// Names are not deduplicated: two files in one folder give its name twice.
std::vector<std::string> multi_folder_addon_names(const std::vector<std::string>& expected_files) {
  std::vector<std::string> names;
  for (const auto& file : expected_files)
    if (auto name = addon_folder_of_expected_file(file)) names.push_back(std::move(*name));
  return names;
}

}  // namespace qm::install
