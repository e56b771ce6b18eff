// The package installation commands: single installs, batches, and the companion add-on update
// check. Each makes the game folder from its argument once and hands it to its flow, which begins
// with a readiness scan of its own (readiness/install_flow.hpp).
#include "app/commands/command_registry.hpp"
#include "app/commands/shared_arguments.hpp"
#include "install/addon_update_check.hpp"
#include "install/install_batch.hpp"
#include "readiness/install_flow.hpp"
#include "wow_path/game_folder.hpp"

#include <optional>
#include <string>
#include <vector>

namespace qm {

struct InstallPackageArgs {
  std::string package_id;
  std::string retail_path;
};

// kind goes to the flow as the text the page sent; it is not checked here.
struct InstallWhereArgs {
  std::string kind;
  std::string retail_path;
  std::optional<std::vector<std::string>> excluded_package_ids;
};

// The page sends packageId and retailPath; these keys, not the member names, are what it has to
// match.
template <>
struct json::Layout<InstallPackageArgs> {
  static constexpr std::string_view name = "InstallPackageArgs";
  static constexpr auto fields = std::tuple{json::field("packageId", &InstallPackageArgs::package_id),
                                            json::field("retailPath", &InstallPackageArgs::retail_path)};
};

template <>
struct json::Layout<InstallWhereArgs> {
  static constexpr std::string_view name = "InstallWhereArgs";
  static constexpr auto fields = std::tuple{json::field("kind", &InstallWhereArgs::kind),
                                            json::field("retailPath", &InstallWhereArgs::retail_path),
                                            json::field("excludedPackageIds", &InstallWhereArgs::excluded_package_ids)};
};

// All four commands run on the pool, beside each other and beside the lanes, and one already
// running when the app stops is not cancelled. Each names a fault answer, so the page gets the
// command's usual record when a body throws; only an ArgumentError still answers as plain error
// text.
void register_install_commands(CommandTable& table) {
  // A job that faults answers its batch all the same, with the fault as the one failure.
  table.add<InstallPackageArgs, install::InstallBatchResult>(
      "install_package", CommandMode::pool,
      [](const InstallPackageArgs& args, CommandContext& context) {
        // The viewer is refreshed before install_package is entered. If the refresh throws, no
        // install has begun, and one_failure_batch turns the fault text into the answer.
        return readiness::install_package(
            args.package_id, wow_path::GameFolder::named_by(args.retail_path), context.state,
            readiness::refreshed_viewer(context.state, context.services.credentials), context.services.resource_dir);
      },
      install::one_failure_batch);

  table.add<InstallWhereArgs, install::InstallBatchResult>(
      "install_where", CommandMode::pool,
      [](const InstallWhereArgs& args, CommandContext& context) {
        // A left-out excludedPackageIds becomes an empty list here, so leaving it out and sending
        // [] come to the same: no package is excluded.
        return readiness::install_where(args.kind, wow_path::GameFolder::named_by(args.retail_path),
                                        args.excluded_package_ids.value_or(std::vector<std::string>{}), context.state,
                                        readiness::refreshed_viewer(context.state, context.services.credentials),
                                        context.services.resource_dir);
      },
      install::one_failure_batch);

  // Takes no package id: which add-ons need work is left to update_companion_addons.
  table.add<RetailPathArgs, install::InstallBatchResult>(
      "update_qmw_addons", CommandMode::pool,
      [](const RetailPathArgs& args, CommandContext& context) {
        return readiness::update_companion_addons(
            wow_path::GameFolder::named_by(args.retail_path), context.state,
            readiness::refreshed_viewer(context.state, context.services.credentials), context.services.resource_dir);
      },
      install::one_failure_batch);

  // A check answers a record of its own, so its fault goes through failed_addon_update_check;
  // one_failure_batch builds an InstallBatchResult, which is not this command's answer type.
  table.add<OptionalRetailPathArgs, install::AddonUpdateCheck>(
      "check_qmw_addon_updates", CommandMode::pool,
      [](const OptionalRetailPathArgs& args, CommandContext& context) {
        // Unlike the installs above, the check is not given the resource folder, only the game
        // folder, the state and the refreshed viewer.
        return readiness::check_companion_addon_updates(
            wow_path::GameFolder::named_by(args.retail_path), context.state,
            readiness::refreshed_viewer(context.state, context.services.credentials));
      },
      install::failed_addon_update_check);
}

}  // namespace qm
