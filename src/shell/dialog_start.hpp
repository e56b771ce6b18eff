#pragma once
// Where a file dialog starts for the page's default path: an existing folder opens as itself,
// anything else as its folder (when that exists) with its name filled in. Without a folder to
// start in (no path, or none of it exists) it starts in the home folder: GTK would open on its
// "Recent" list, where no game folder is.
#include <optional>
#include <string>

namespace qm::shell {

struct DialogStart {
  std::optional<std::string> folder;
  std::optional<std::string> name;
  bool names_existing_file = false;
};

DialogStart dialog_start_for(const std::string& default_path, const std::string& home);

}  // namespace qm::shell
