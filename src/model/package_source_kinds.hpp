#pragma once
// The source kinds a catalogue package's `source.type` names, spelt as the catalogues and the app
// write them. The type is the catalogue's own text, kept as it came in any letter case, so every
// comparison ignores ASCII case and the page reads it as text, not as a closed set.
#include <array>
#include <string_view>

namespace qm {

namespace package_source_kind {
inline constexpr std::string_view bundled_addon = "bundledAddon";
inline constexpr std::string_view server_hosted = "serverHosted";
inline constexpr std::string_view direct_zip = "directZip";
inline constexpr std::string_view direct_file = "directFile";
inline constexpr std::string_view github_release_asset = "githubReleaseAsset";
inline constexpr std::string_view static_file = "static";
inline constexpr std::string_view github_branch = "githubBranch";
inline constexpr std::string_view github_repository = "githubRepository";
inline constexpr std::string_view curseforge_file = "curseforgeFile";
// An address the player or the guild gives; what a package without a source gets.
inline constexpr std::string_view external = "external";
}  // namespace package_source_kind

// The kinds installation fetches by itself whatever the address, compared as typed (not trimmed).
inline constexpr std::array kManagedSourceKinds = {
    package_source_kind::bundled_addon, package_source_kind::server_hosted,        package_source_kind::direct_zip,
    package_source_kind::direct_file,   package_source_kind::github_release_asset, package_source_kind::static_file,
    package_source_kind::github_branch, package_source_kind::github_repository,    package_source_kind::curseforge_file,
};

}  // namespace qm
