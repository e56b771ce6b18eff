/*
 * Turns one package into a payload name plus a URL or a local path, trying one road after another.
 * resolve_package_download takes the official download first, then hands a GitHub repository
 * address to its own resolver, then asks resolve_source_download, which works from the package's
 * fields alone. The CurseForge lookup comes last, and what falls through ends in a Failure. No
 * state is kept between calls; the order of the tests decides which road wins.
 */
#include "install/sources/source_download.hpp"

#include "common/files/file_names.hpp"
#include "common/http/url.hpp"
#include "common/outside_names.hpp"
#include "common/text/text.hpp"
#include "install/sources/curseforge_address.hpp"
#include "install/sources/curseforge_download.hpp"
#include "install/sources/github_address.hpp"
#include "install/sources/github_download.hpp"
#include "install/sources/payload_name.hpp"
#include "install/sources/source_type.hpp"
#include "model/package_source_kinds.hpp"

namespace qm::install {
namespace {

// The extension of the last component of a path, read as on a Windows path: components are
// cut at "/" and "\", empty and "." ones do not count; ".." and a name whose only "." leads have
// none.
std::string_view path_extension(std::string_view path) {
  std::string_view name;
  size_t start = 0;
  // The pass that reaches the end sets start to size + 1 and so ends the loop. A trailing
  // separator adds an empty piece, which leaves name alone: "a/b.zip/" yields "zip".
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view piece = path.substr(start, end - start);
    if (!piece.empty() && piece != ".") name = piece;
    start = end + 1;
  }
  if (name == "..") return {};
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

bool has_zip_extension(std::string_view path) { return equals_ignoring_ascii_case(path_extension(path), "zip"); }

bool equals_any_ignoring_case(std::string_view text, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (equals_ignoring_ascii_case(text, word)) return true;
  }
  return false;
}

bool is_direct_file_type(std::string_view type) {
  return equals_any_ignoring_case(type, {package_source_kind::static_file, package_source_kind::direct_zip,
                                         package_source_kind::direct_file, package_source_kind::github_release_asset});
}

bool is_direct_file_extension(std::string_view extension) {
  return equals_any_ignoring_case(extension, {"zip", "lua", "toc", "tga", "json"});
}

// The payload name an address gives: its last path segment, still percent-encoded.
std::string last_segment_file_name(const Url& address) {
  const std::vector<std::string> segments = url_path_segments(address);
  return payload_file_name(segments.empty() || segments.back().empty() ? "payload.bin" : segments.back());
}

// Takes off every leading and trailing quote, paired or not. Left on, a closing quote would become
// part of the extension and the ZIP test would miss it.
std::string strip_surrounding_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return std::string(text);
}

// Needs package.download to be set, which has_official_download ensures for the caller. Any one
// ZIP sign is enough: the flag, the source type, the url's ending or the name's, so "a.zip" counts
// even if the url ends otherwise.
ResolvedDownload official_download(const ManagedPackage& package) {
  const PackageDownload& download = *package.download;
  const std::string_view named = trim(download.file_name);
  const std::string candidate = named.empty() ? file_name_from_url(download.url) : std::string(named);
  return {
      .file_name = payload_file_name(candidate),
      .url = download.url,
      .local_path = std::nullopt,
      .is_zip = download.is_zip || source_is_zip(package.source.type, download.url) || has_zip_extension(candidate),
  };
}

}  // namespace

bool source_is_zip(std::string_view type, std::string_view path) {
  if (ascii_lower(type).find("zip") != std::string::npos) return true;
  if (equals_any_ignoring_case(type, {package_source_kind::github_branch, package_source_kind::github_repository,
                                      package_source_kind::github_release_asset}))
    return true;
  return has_zip_extension(path);
}

std::optional<ResolvedDownload> resolve_source_download(const ManagedPackage& package) {
  const PackageSource& source = package.source;
  if (equals_ignoring_ascii_case(source.type, package_source_kind::bundled_addon)) return std::nullopt;

  const std::string_view url = trim(source.url);
  const std::optional<Url> address = parse_url(url);
  // Comes before the road by file id, so a full CDN address wins over an id and name. It counts as
  // a ZIP whatever its ending.
  if (address && is_curseforge_cdn_host(*address)) {
    return ResolvedDownload{last_segment_file_name(*address), address->serialize(), std::nullopt, true};
  }
  // Stands ahead of the empty-url return because an id and a file name are enough without an
  // address.
  if (source.file_id && source.release_asset && !is_blank(*source.file_id) && !is_blank(*source.release_asset)) {
    // A bad file number only closes this road.
    if (auto cdn_file = curseforge_cdn_url(trim(*source.file_id), trim(*source.release_asset))) return *cdn_file;
  }
  // Empty text must stop here, or a local manifest's package could go on with an empty local path.
  if (url.empty()) return std::nullopt;

  if (!address) {
    // Server data and served manifests never make the app read a local file.
    if (package.origin != PackageOrigin::local_manifest_file) return std::nullopt;
    std::string path = strip_surrounding_quotes(url);
    const bool is_zip = source_is_zip(source.type, path);
    std::string file_name = payload_file_name(file_name_from_url(path));
    return ResolvedDownload{std::move(file_name), std::nullopt, std::move(path), is_zip};
  }
  // Tried before the direct-file test, so a branch page yields its archive even when the source
  // type is a direct kind, instead of the page itself being fetched.
  if (const auto tree = parse_github_tree_url(*address)) {
    return github_branch_zip_url(tree->owner, tree->repo, *tree->branch);
  }
  // Either sign is enough: an external source ending in ".toc" is taken as one plain file, while
  // an address with neither yields nothing.
  if (is_direct_file_extension(path_extension(address->path)) || is_direct_file_type(source.type)) {
    return ResolvedDownload{last_segment_file_name(*address), address->serialize(), std::nullopt,
                            source_is_zip(source.type, address->path)};
  }
  return std::nullopt;
}

Result<ResolvedDownload> resolve_package_download(const ManagedPackage& package, const http::Client& client) {
  if (has_official_download(package)) return official_download(package);
  // Once the address parses as a repository the answer is final: a failure is returned and the
  // later roads are not tried.
  if (const auto ref = parse_github_repo_ref(package.source.url)) {
    return resolve_github_download(package, *ref, client);
  }
  if (auto offline = resolve_source_download(package)) return *std::move(offline);
  if (const auto project = extract_curseforge_project_path(package.source.url)) {
    auto found = QM_TRY(resolve_curseforge_download(package, *project, client));
    if (found) return *std::move(found);
  }
  // Catches a local path that resolve_source_download turned down. It comes before validation
  // because a managed type passes there whatever its address, which would leave only the general
  // text.
  if (const std::string_view url = trim(package.source.url); !url.empty() && !parse_url(url)) {
    return Failure{outside_text_refusal("local file", strip_surrounding_quotes(url),
                                        "only a manifest loaded from a file may install local files")};
  }
  if (auto refusal = validate_auto_install_source(package)) return Failure{std::move(*refusal)};
  return Failure{std::string(kSourceNotResolvedText)};
}

}  // namespace qm::install
