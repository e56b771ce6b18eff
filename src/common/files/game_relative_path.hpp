#pragma once
// Paths that come with server data (install target paths, add-on folders, expected files,
// include patterns) are relative to a folder of the game. They accept "/" and "\" as
// separators and must never lead outside that folder: what the outside-name guard refuses
// (control characters, an absolute path, a drive prefix such as "C:", a ".." component) is
// refused here. Every place that reads, writes or removes such a path goes through here.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct GameRelativePath {
  // The resolved path below the folder; empty when refused.
  std::filesystem::path path;
  // Why the text was refused; empty when it was accepted.
  std::string refusal;

  bool refused() const { return !refusal.empty(); }
};

enum class SeparatorEnds { leading, both };

// The text without "/" and "\" at its start (and, for `both`, at its end).
std::string_view trim_path_separators(std::string_view text, SeparatorEnds ends = SeparatorEnds::both);

// `folder` joined with the components of `relative`, each existing component matched ignoring
// ASCII case as the game does. Empty and "." components are passed over, so an empty text gives
// the folder itself.
GameRelativePath resolve_game_relative_path(const std::filesystem::path& folder, std::string_view relative);

}  // namespace qm
