// Package sources: opening a package's page and resolving the latest versions.
#include "app/commands/command_registry.hpp"
#include "app/commands/shared_arguments.hpp"
#include "latest/latest_versions.hpp"
#include "readiness/package_source_page.hpp"

#include <string>

namespace qm {

struct OpenPackageSourceArgs {
  std::string package_id;
};

template <>
struct json::Layout<OpenPackageSourceArgs> {
  static constexpr std::string_view name = "OpenPackageSourceArgs";
  static constexpr auto fields = std::tuple{json::field("packageId", &OpenPackageSourceArgs::package_id)};
};

void register_package_source_commands(CommandTable& table) {
  // Only asks the sources: runs beside everything else, however long the lookups take.
  table.add<ManifestArgs, latest::LatestResult>(
      tooling("resolve_latest"), CommandMode::pool,
      [](const ManifestArgs& args, CommandContext&) { return latest::resolve_latest_versions(args.manifest); });

  table.add<OpenPackageSourceArgs, NullAnswer>(
      "open_package_source", CommandMode::lane, [](const OpenPackageSourceArgs& args, CommandContext& context) {
        return readiness::open_package_source(context.state, context.services.opener, args.package_id);
      });
}

}  // namespace qm
