// The game folder's commands: the search for the "_retail_" folder (a requested folder first) and
// the normalising of a folder the user picked, without a search. Neither reports an error of its
// own; a folder that cannot be found or used is null.
#include "app/commands/command_registry.hpp"
#include "wow_path/detect_retail_path.hpp"
#include "wow_path/game_folder.hpp"

#include <optional>
#include <string>

namespace qm {

struct ResolveWowPathArgs {
  std::optional<std::string> requested_path;
};

struct NormalizeWowPathArgs {
  std::string path;
};

template <>
struct json::Layout<ResolveWowPathArgs> {
  static constexpr std::string_view name = "ResolveWowPathArgs";
  static constexpr auto fields = std::tuple{json::field("requestedPath", &ResolveWowPathArgs::requested_path)};
};

template <>
struct json::Layout<NormalizeWowPathArgs> {
  static constexpr std::string_view name = "NormalizeWowPathArgs";
  static constexpr auto fields = std::tuple{json::field("path", &NormalizeWowPathArgs::path)};
};

void register_game_folder_commands(CommandTable& table) {
  table.add<ResolveWowPathArgs, std::optional<std::string>>(
      "resolve_wow_path", CommandMode::lane, [](const ResolveWowPathArgs& args, CommandContext&) {
        return wow_path::detect_wow_retail_path(args.requested_path);
      });

  table.add<NormalizeWowPathArgs, std::optional<std::string>>(
      "normalize_wow_path", CommandMode::lane,
      [](const NormalizeWowPathArgs& args, CommandContext&) { return wow_path::normalize_wow_path(args.path); });
}

}  // namespace qm
