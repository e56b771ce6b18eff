#pragma once
// The game folder a command acts on: made once from the text the command reads, or by detection,
// and handed down as it is, so the scan, the install and the removal of one command all work on
// the same folder and no step normalises the text again.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qm::wow_path {

// A folder only the normalising of a text (`normalize_wow_candidate`) or detection makes. A named
// folder need not exist nor pass the retail check: the scan looks at such a folder as it is, and
// the steps that write into it check what they need.
class GameFolder {
 public:
  // The folder the text names; nothing for no text, a blank one, one holding a control character,
  // or one that needs a parent it lacks.
  static std::optional<GameFolder> named_by(std::optional<std::string_view> text);

  // The folder the search without a request finds (`detect_wow_retail_path`); nothing when no
  // candidate passes the retail check.
  static std::optional<GameFolder> detected();

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit GameFolder(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path path_;
};

// The text of the folder a text the user picked names (`GameFolder::named_by`), without a search;
// nothing when it names none.
std::optional<std::string> normalize_wow_path(std::string_view path);

}  // namespace qm::wow_path
