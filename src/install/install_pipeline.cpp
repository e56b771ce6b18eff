/*
 * Runs one install from the first check to the final answer. install_package_core asks for
 * refusals first, then sends a bundled add-on straight to the shipped copy, so the digest rule and
 * the staging folder concern the other sources alone. For those, expected_sha256 supplies the pin,
 * a staging folder is created, and install_from_payload works inside it before it is removed
 * again. Once the pin rule is met, a failed staging setup or payload step sends a server-hosted
 * package to the shipped copy.
 */
#include "install/install_pipeline.hpp"

#include "common/app_data_dir.hpp"
#include "common/files/file_names.hpp"
#include "common/os_error.hpp"
#include "common/text/isolated_text.hpp"
#include "common/text/text.hpp"
#include "install/backups/install_backups.hpp"
#include "install/package_outside_names.hpp"
#include "install/payload_download.hpp"
#include "install/shipped_addon_install.hpp"
#include "install/sources/source_type.hpp"
#include "model/package_source_kinds.hpp"

#include <algorithm>
#include <system_error>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// The ranges are written out, so the locale plays no part and a negative char is simply no match.
// A text of 63 characters, or a digest with a prefix before it, gives nothing.
std::optional<std::string> pinned_digest_text(std::string_view text) {
  const std::string_view trimmed = trim(text);
  const bool is_digest = trimmed.size() == 64 && std::all_of(trimmed.begin(), trimmed.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                         });
  if (!is_digest) return std::nullopt;
  return std::string(trimmed);
}

OperationResult blocked_without_pin(const ManagedPackage& package) {
  return operation_failure(isolated(package.name) +
                           " is blocked because it has no pinned sha256. Publish a sha256 in server data or enable "
                           "allowUnpinned for this official source.");
}

// The staging folder lives only while the payload step runs; a folder left behind by a failed
// removal does no harm, since every install takes a fresh stamp.
OperationResult install_through_staging(const ManagedPackage& package, const fs::path& retail_folder,
                                        const fs::path& staging_folder, const std::optional<std::string>& pinned) {
  OperationResult result = install_from_payload(package, retail_folder, staging_folder, pinned);
  // The error_code overload keeps a failed removal from throwing, so the answer of the install
  // itself is what the caller gets.
  std::error_code ignored;
  fs::remove_all(staging_folder, ignored);
  return result;
}

}  // namespace

// A download record whose text does not qualify does not end the search: with "abc" there, the
// package's own digest is tried next.
std::optional<std::string> expected_sha256(const ManagedPackage& package) {
  if (package.download) {
    if (auto digest = pinned_digest_text(package.download->sha256)) return digest;
  }
  if (package.sha256) return pinned_digest_text(*package.sha256);
  return std::nullopt;
}

// Each call asks for a new stamp, so take the result once and pass it on.
fs::path install_staging_folder(const ManagedPackage& package) {
  return app_data_dir() / "Staging" / sanitize_file_name(package.id) / backup_timestamp();
}

OperationResult install_package_core(const ManagedPackage& package, const fs::path& retail_folder,
                                     const fs::path& resource_dir) {
  // Has to come before install_staging_folder, which builds a path from the package id.
  if (auto refusal = package_outside_name_refusal(package)) {
    return operation_failure(isolated(package.name) + " install failed: " + *refusal);
  }
  if (auto reason = validate_auto_install_source(package)) {
    return operation_failure(isolated(package.name) + " cannot be auto-installed: " + *reason);
  }
  const std::string& type = package.source.type;
  if (equals_ignoring_ascii_case(type, package_source_kind::bundled_addon))
    return install_from_bundled(package, retail_folder, resource_dir);

  const std::optional<std::string> pinned = expected_sha256(package);
  // A malformed sha256 counts as no pin, so it blocks the package here unless allow_unpinned is
  // set. A server-hosted package stopped here does not get the shipped copy either.
  if (!pinned && !package.source.allow_unpinned) return blocked_without_pin(package);

  const bool server_hosted = equals_ignoring_ascii_case(type, package_source_kind::server_hosted);
  const fs::path staging_folder = install_staging_folder(package);
  std::error_code error;
  fs::create_directories(staging_folder, error);
  if (error) {
    if (server_hosted) {
      return install_with_bundled_fallback(package, retail_folder, resource_dir,
                                           "staging setup failed: " + os_error_text(error));
    }
    return operation_failure(isolated(package.name) + " install failed: " + os_error_text(error));
  }
  OperationResult result = install_through_staging(package, retail_folder, staging_folder, pinned);
  // A hash mismatch is a failure like the others, so a server-hosted package then gets the shipped
  // copy, with the mismatch text as the reason.
  if (result.success || !server_hosted) return result;
  return install_with_bundled_fallback(package, retail_folder, resource_dir, result.message);
}

}  // namespace qm::install
