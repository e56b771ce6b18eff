// The package catalogue's commands: manifests loaded, saved, validated, created and converted to
// and from editor rows. Only load_manifest and save_manifest touch the session, and only after a
// manifest was accepted.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "manifest/edit_rows.hpp"
#include "manifest/manifest_files.hpp"
#include "manifest/sample_manifest.hpp"
#include "manifest/validation.hpp"

#include <string>
#include <vector>

namespace qm {

void register_catalogue_commands(CommandTable& table) {
  table.add("load_manifest", CommandLane::manifest, tooling({"location"}),
            [](const CommandArgs& args, CommandContext& context) {
              const auto location = args.required<std::string>("location");
              manifest::ManifestLoadResult result = manifest::load_manifest_body(location);
              if (result.errors.empty() && result.manifest) {
                context.state.with_session([&](SessionState& session) {
                  session.manifest = result.manifest;
                  session.statuses.clear();
                  session.toolkit_synced_at.reset();
                });
              }
              return answer_value(result);
            });

  table.add("save_manifest", CommandLane::manifest, tooling({"path", "manifest"}),
            [](const CommandArgs& args, CommandContext& context) {
              const auto path = args.required<std::string>("path");
              const auto manifest = args.required<ManifestDocument>("manifest");
              Result<manifest::ValidationReport> report = manifest::save_manifest_body(path, manifest);
              if (report && report->errors.empty()) {
                context.state.with_session([&](SessionState& session) { session.manifest = manifest; });
              }
              return answer_result(report);
            });

  table.add("validate_manifest", CommandMode::lane, tooling({"manifest"}),
            [](const CommandArgs& args, CommandContext&) {
              return answer_value(manifest::validate_manifest_body(args.required<ManifestDocument>("manifest")));
            });

  table.add("create_default_manifest", CommandMode::lane, tooling(),
            [](const CommandArgs&, CommandContext&) { return answer_value(manifest::default_manifest_body()); });

  table.add("build_manifest_from_rows", CommandMode::lane, tooling({"name", "version", "rows"}),
            [](const CommandArgs& args, CommandContext&) {
              const auto name = args.required<std::string>("name");
              const auto version = args.required<std::string>("version");
              const auto rows = args.required<std::vector<manifest::ManifestPackageEditRow>>("rows");
              return answer_value(manifest::build_manifest_from_rows_body(name, version, rows));
            });

  table.add("manifest_to_edit_rows", CommandMode::lane, tooling({"manifest"}),
            [](const CommandArgs& args, CommandContext&) {
              const auto manifest = args.required<ManifestDocument>("manifest");
              std::vector<manifest::ManifestPackageEditRow> rows;
              rows.reserve(manifest.packages.size());
              for (const ManagedPackage& package : manifest.packages)
                rows.push_back(manifest::package_to_edit_row(package));
              return answer_value(rows);
            });

  table.add("sample_manifest_path", CommandMode::lane, tooling(), [](const CommandArgs&, CommandContext& context) {
    return answer_result(manifest::sample_manifest_path(context.services.resource_dir));
  });
}

}  // namespace qm
