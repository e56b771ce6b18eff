// The game folder's commands: the search for the "_retail_" folder (a requested folder first) and
// the normalising of a folder the user picked, without a search. Neither reports an error of its
// own; a folder that cannot be found or used is null.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "common/files/path_helpers.hpp"
#include "wow_path/detect_retail_path.hpp"
#include "wow_path/game_folder.hpp"

#include <optional>
#include <string>

namespace qm {
namespace {

CommandAnswer answer_optional_text(const std::optional<std::string>& text) {
  return text ? answer_value(*text) : answer_null();
}

}  // namespace

void register_game_folder_commands(CommandTable& table) {
  table.add("resolve_wow_path", CommandMode::lane, {"requestedPath?"}, [](const CommandArgs& args, CommandContext&) {
    const auto requested = args.optional<std::string>("requestedPath");
    return answer_optional_text(wow_path::detect_wow_retail_path(requested));
  });

  table.add("normalize_wow_path", CommandMode::lane, {"path"}, [](const CommandArgs& args, CommandContext&) {
    const auto path = args.required<std::string>("path");
    const auto folder = wow_path::GameFolder::named_by(path);
    return answer_optional_text(folder ? std::optional(path_text(folder->path())) : std::nullopt);
  });
}

}  // namespace qm
