// The application's own update: release check, download, hand-off.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "app_update/installer_download.hpp"
#include "app_update/installer_handoff.hpp"
#include "app_update/release_check.hpp"

namespace qm {

void register_app_update_commands(CommandTable& table) {
  // Only reads the feed: checks run beside everything else, and a silent feed holds nothing back.
  table.add("check_app_update", CommandMode::pool, {},
            [](const CommandArgs&, CommandContext&) { return answer_value(app_update::fetch_app_update_status()); });

  table.add("download_app_update", CommandMode::pool, {}, [](const CommandArgs&, CommandContext& context) {
    return answer_result(app_update::download_app_update(&context.services.events));
  });

  table.add("install_app_update", CommandMode::lane, {"staged", "mode?"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto staged = args.required<app_update::StagedAppUpdate>("staged");
              const auto mode = args.optional<std::string>("mode");
              if (auto error = app_update::install_app_update(staged, mode, context.services.request_exit))
                return answer_error(std::move(*error));
              return answer_null();
            });

  table.add("cancel_app_update", CommandMode::lane, {"version?"}, [](const CommandArgs& args, CommandContext&) {
    if (auto error = app_update::cancel_app_update(args.optional<std::string>("version")))
      return answer_error(std::move(*error));
    return answer_null();
  });
}

}  // namespace qm
