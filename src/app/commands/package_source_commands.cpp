// Package sources: opening a package's page and resolving the latest versions.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "base/maybe_failure.hpp"
#include "common/text/text.hpp"
#include "latest/latest_versions.hpp"

#include <optional>
#include <string>

namespace qm {
namespace {

// The source address of the package of the last scan with that id (ASCII case ignored).
Result<std::string> scanned_package_source_url(AppState& state, const std::string& package_id) {
  return state.with_session([&](const SessionState& session) -> Result<std::string> {
    for (const PackageStatus& row : session.statuses) {
      if (equals_ignoring_ascii_case(row.package.id, package_id)) return row.package.source.url;
    }
    return Failure{"Selected package is no longer in the current scan."};
  });
}

MaybeFailure open_package_source(CommandContext& context, const std::string& package_id) {
  const auto url = scanned_package_source_url(context.state, package_id);
  if (!url) return url.failure();
  if (is_blank(*url)) return Failure{"Selected package has no source URL."};
  return context.services.opener.open(*url);
}

}  // namespace

void register_package_source_commands(CommandTable& table) {
  // Only asks the sources: runs beside everything else, however long the lookups take.
  table.add("resolve_latest", CommandMode::pool, tooling({"manifest"}), [](const CommandArgs& args, CommandContext&) {
    return answer_value(latest::resolve_latest_versions(args.required<ManifestDocument>("manifest")));
  });

  table.add("open_package_source", CommandMode::lane, {"packageId"},
            [](const CommandArgs& args, CommandContext& context) {
              if (auto error = open_package_source(context, args.required<std::string>("packageId"))) {
                return answer_error(std::move(*error));
              }
              return answer_null();
            });
}

}  // namespace qm
