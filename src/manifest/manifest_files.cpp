/*
 * Loads, saves and provides manifests. Loading goes from location to text, from text to document,
 * then marks the origin, keeps a copy of the text and validates; a failure to read or decode ends
 * it early with a single error. Saving runs the other way round, with validation in front of the
 * write. Both tell addresses, paths and quotes apart with the small helpers at the top.
 */
#include "manifest/manifest_files.hpp"

#include "common/app_data_dir.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/files/whole_file.hpp"
#include "common/http/http_client.hpp"
#include "common/http/url.hpp"
#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"
#include "json/codec.hpp"
#include "manifest/validation.hpp"
#include "model/package_source_kinds.hpp"

namespace qm::manifest {
namespace {

// A path pasted in quotes: every leading and trailing double quote goes, inner blanks stay.
std::string_view without_surrounding_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

// Any final status below 400 counts; the body is taken as it came.
Result<std::string> fetch_text(const Url& url) {
  auto client = QM_TRY(http::build_http_client());
  auto response = QM_TRY(client.get(url.serialize()));
  // An error status becomes a failure here, so an error page is never handed on as manifest text.
  if (auto status = response.status_error()) return Failure{*status};
  return std::move(response.body);
}

// An address is any absolute URL with the scheme http or https; everything else is a file path.
std::optional<Url> manifest_address(std::string_view location) {
  std::optional<Url> url = parse_url(location);
  // The scheme is checked as well, so a path with a drive letter is still taken as a file even if
  // it parses as a URL.
  if (url && (url->scheme == "http" || url->scheme == "https")) return url;
  return std::nullopt;
}

Result<std::string> read_location(std::string_view location) {
  if (const std::optional<Url> url = manifest_address(location)) return fetch_text(*url);
  // Quotes are removed only on this branch; the address test above has seen the text with them.
  return read_utf8_file(std::filesystem::path(std::string(without_surrounding_quotes(location))));
}

}  // namespace

std::filesystem::path manifest_cache_path() { return app_data_dir() / "manifest-cache.json"; }

ManifestDocument default_manifest() {
  ManagedPackage companion;
  companion.id = "Quillmarrow";
  companion.name = "Quillmarrow Companion Addon";
  companion.kind = "addon";
  companion.version = "0.1.0";
  companion.required = true;
  companion.required_interface = 120005;
  companion.notes = "Bundled companion addon installed by Quillmarrow.";
  companion.source.type = package_source_kind::bundled_addon;
  companion.source.url = "app://AddOns/Quillmarrow";
  companion.source.repository = "tallowbrink/quillmarrow-addon";
  companion.source.redistribution_allowed = true;
  companion.source.allow_unpinned = false;

  InstallTarget target;
  target.type = "addon";
  target.path = "Quillmarrow";
  target.addon_folder = "Quillmarrow";
  companion.install_targets.push_back(std::move(target));

  ManifestDocument manifest;
  manifest.schema_version = 1;
  manifest.name = "Quillmarrow Guild Toolkit";
  manifest.version = "0.1.0";
  // Taken at the call, so the default manifest is not the same value each time.
  manifest.generated_at = now_rfc3339();
  manifest.packages.push_back(std::move(companion));
  return manifest;
}

ManifestLoadResult manifest_load_error(std::string message) {
  ManifestLoadResult result;
  result.errors.push_back(std::move(message));
  return result;
}

// A result can hold a manifest and errors together: when the text parses but validation objects,
// the document is still returned. Callers must look at the errors and not only at whether a
// manifest is there.
ManifestLoadResult load_manifest(std::string_view location) {
  const std::string_view trimmed = trim(location);
  if (trimmed.empty()) return manifest_load_error("Manifest URL or file path is required.");

  Result<std::string> text = read_location(trimmed);
  if (!text) return manifest_load_error("Manifest load failed: " + text.error());
  Result<ManifestDocument> manifest = json::decode<ManifestDocument>(*text);
  if (!manifest) return manifest_load_error("Manifest load failed: " + manifest.error());
  // Only a file the user chose may name local files as payloads; a served one never does.
  if (!manifest_address(trimmed)) {
    for (ManagedPackage& package : manifest->packages) package.origin = PackageOrigin::local_manifest_file;
  }

  // Nothing reads the cache back; a failure to keep it must not fail the load.
  (void)write_file_atomically(manifest_cache_path(), *text);

  // Has to come before the manifest is moved into the result, and after the origin is set so that
  // the check sees it.
  ValidationReport report = validate_manifest(*manifest);
  ManifestLoadResult result;
  result.manifest = std::move(manifest).value();
  result.errors = std::move(report.errors);
  result.warnings = std::move(report.warnings);
  result.source = std::string(location);
  return result;
}

Result<ValidationReport> save_manifest(std::string_view path, const ManifestDocument& manifest) {
  const std::string_view trimmed = trim(path);
  if (trimmed.empty()) return Failure{"Manifest path is required."};

  ValidationReport report = validate_manifest(manifest);
  // This counts as success for the Result type although nothing was written. A caller knows the
  // file was saved only when the call succeeded and the report has no errors.
  if (!report.errors.empty()) return report;

  const std::filesystem::path target(std::string(without_surrounding_quotes(trimmed)));
  // A failed write returns its failure from here, and the report with its warnings is dropped.
  QM_TRY(write_file_atomically(target, json::encode_pretty(manifest)));
  return report;
}

}  // namespace qm::manifest
