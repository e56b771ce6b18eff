// The application's own update: release check, download, hand-off.
#include "app/commands/command_registry.hpp"
#include "app_update/installer_download.hpp"
#include "app_update/installer_handoff.hpp"
#include "app_update/release_check.hpp"

#include <optional>
#include <string>

namespace qm {

// staged has the type that download_app_update answers, so the page can hand that answer on
// unchanged; mode may be left out.
struct InstallAppUpdateArgs {
  app_update::StagedAppUpdate staged;
  std::optional<std::string> mode;
};

struct CancelAppUpdateArgs {
  std::optional<std::string> version;
};

template <>
struct json::Layout<InstallAppUpdateArgs> {
  static constexpr std::string_view name = "InstallAppUpdateArgs";
  static constexpr auto fields = std::tuple{json::field("staged", &InstallAppUpdateArgs::staged),
                                            json::field("mode", &InstallAppUpdateArgs::mode)};
};

template <>
struct json::Layout<CancelAppUpdateArgs> {
  static constexpr std::string_view name = "CancelAppUpdateArgs";
  static constexpr auto fields = std::tuple{json::field("version", &CancelAppUpdateArgs::version)};
};

void register_app_update_commands(CommandTable& table) {
  // Only reads the feed: checks run beside everything else, and a silent feed holds nothing back.
  table.add<NoArguments, app_update::AppUpdateStatus>(
      "check_app_update", CommandMode::pool,
      [](const NoArguments&, CommandContext&) { return app_update::fetch_app_update_status(); });

  // On the pool, a long download leaves the local lane free, so cancel_app_update can run while it
  // is still going on.
  table.add<NoArguments, app_update::StagedAppUpdate>(
      "download_app_update", CommandMode::pool, [](const NoArguments&, CommandContext& context) {
        return app_update::download_app_update(&context.services.events);
      });

  // Shares the local lane with cancel_app_update, so the two run one after the other, in the order
  // they were sent.
  table.add<InstallAppUpdateArgs, NullAnswer>(
      "install_app_update", CommandMode::lane, [](const InstallAppUpdateArgs& args, CommandContext& context) {
        // The exit request is handed over, not called here, so the update code decides whether and
        // when to ask for it.
        return app_update::install_app_update(args.staged, args.mode, context.services.request_exit);
      });

  // Without a version the empty optional goes through as it is; no version is filled in here.
  table.add<CancelAppUpdateArgs, NullAnswer>(
      "cancel_app_update", CommandMode::lane,
      [](const CancelAppUpdateArgs& args, CommandContext&) { return app_update::cancel_app_update(args.version); });
}

}  // namespace qm
