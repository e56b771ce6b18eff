// The package catalogue's commands: manifests loaded, saved, validated, created and converted to
// and from editor rows. Only load_manifest and save_manifest touch the session, and only after a
// manifest was accepted.
#include "app/commands/command_registry.hpp"
#include "app/commands/shared_arguments.hpp"
#include "manifest/edit_rows.hpp"
#include "manifest/manifest_files.hpp"
#include "manifest/sample_manifest.hpp"
#include "manifest/session_manifest.hpp"
#include "manifest/validation.hpp"

#include <string>
#include <vector>

namespace qm {

struct LoadManifestArgs {
  std::string location;
};

struct SaveManifestArgs {
  std::string path;
  ManifestDocument manifest;
};

// The rows stand for packages only, so the manifest's own name and version come beside them.
struct BuildManifestFromRowsArgs {
  std::string name;
  std::string version;
  std::vector<manifest::ManifestPackageEditRow> rows;
};

// The quoted key is the caller's name for the argument and the member pointer says where it is
// stored; a member without a field here is not read.
template <>
struct json::Layout<LoadManifestArgs> {
  static constexpr std::string_view name = "LoadManifestArgs";
  static constexpr auto fields = std::tuple{json::field("location", &LoadManifestArgs::location)};
};

template <>
struct json::Layout<SaveManifestArgs> {
  static constexpr std::string_view name = "SaveManifestArgs";
  static constexpr auto fields =
      std::tuple{json::field("path", &SaveManifestArgs::path), json::field("manifest", &SaveManifestArgs::manifest)};
};

template <>
struct json::Layout<BuildManifestFromRowsArgs> {
  static constexpr std::string_view name = "BuildManifestFromRowsArgs";
  static constexpr auto fields = std::tuple{json::field("name", &BuildManifestFromRowsArgs::name),
                                            json::field("version", &BuildManifestFromRowsArgs::version),
                                            json::field("rows", &BuildManifestFromRowsArgs::rows)};
};

// All of these are named with tooling, so the page calls none of them. Loading and saving share
// the manifest lane; the others work without the session's manifest and take the local lane, where
// they need not wait for a slow load.
void register_catalogue_commands(CommandTable& table) {
  table.add<LoadManifestArgs, manifest::ManifestLoadResult>(
      tooling("load_manifest"), CommandLane::manifest, [](const LoadManifestArgs& args, CommandContext& context) {
        return manifest::load_manifest_into_session(args.location, context.state);
      });

  // In one lane with load_manifest, a save and a load never work on the session at the same time,
  // and a save sent after a load starts once the load is done.
  table.add<SaveManifestArgs, manifest::ValidationReport>(
      tooling("save_manifest"), CommandLane::manifest, [](const SaveManifestArgs& args, CommandContext& context) {
        return manifest::save_manifest_of_session(args.path, args.manifest, context.state);
      });

  // The context is left unused, so checking a manifest leaves the session as it was. No fault
  // answer is given, so an exception answers its text as the error and not a report.
  table.add<ManifestArgs, manifest::ValidationReport>(
      tooling("validate_manifest"), CommandMode::lane,
      [](const ManifestArgs& args, CommandContext&) { return manifest::validate_manifest(args.manifest); });

  table.add<NoArguments, ManifestDocument>(
      tooling("create_default_manifest"), CommandMode::lane,
      [](const NoArguments&, CommandContext&) { return manifest::default_manifest(); });

  table.add<BuildManifestFromRowsArgs, ManifestDocument>(tooling("build_manifest_from_rows"), CommandMode::lane,
                                                         [](const BuildManifestFromRowsArgs& args, CommandContext&) {
                                                           return manifest::build_manifest_from_rows(
                                                               args.name, args.version, args.rows);
                                                         });

  // Answers the package rows alone. Whoever edits them and calls build_manifest_from_rows must
  // keep the name and version from the manifest and pass them again.
  table.add<ManifestArgs, std::vector<manifest::ManifestPackageEditRow>>(
      tooling("manifest_to_edit_rows"), CommandMode::lane,
      [](const ManifestArgs& args, CommandContext&) { return manifest::manifest_to_edit_rows(args.manifest); });

  table.add<NoArguments, std::string>(tooling("sample_manifest_path"), CommandMode::lane,
                                      [](const NoArguments&, CommandContext& context) {
                                        // The path is worked out from the app's resource folder,
                                        // the only part of the context used.
                                        return manifest::sample_manifest_path(context.services.resource_dir);
                                      });
}

}  // namespace qm
