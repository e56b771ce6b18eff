#pragma once
// Where a file dialog starts for the page's default path: an existing folder opens as itself,
// anything else as its folder (when that exists) with its name filled in.
#include <optional>
#include <string>

namespace qm::shell {

struct DialogStart {
  std::optional<std::string> folder;
  std::optional<std::string> name;
  bool names_existing_file = false;
};

DialogStart dialog_start_for(const std::string& default_path);

}  // namespace qm::shell
