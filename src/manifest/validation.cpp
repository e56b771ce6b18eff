/*
 * Checks a manifest in two passes: the first gathers the folded ids of all packages, the second
 * checks each package against them and against the ids already seen. Findings go into one report,
 * split into errors and warnings. The pin rule is shared: validation words it as warnings, while
 * `check_sha256_pinned` turns it into a failure for a single package.
 */
#include "manifest/validation.hpp"

#include "common/sha256_text.hpp"
#include "common/text/text.hpp"
#include "install/sources/source_type.hpp"
#include "model/package_source_kinds.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace qm::manifest {
namespace {

// Exactly the twelve letters of "bundledAddon" in any ASCII case; blanks make it another word.
bool is_built_in(const ManagedPackage& package) {
  return equals_ignoring_ascii_case(package.source.type, package_source_kind::bundled_addon);
}

// Package ids and dependency names compare trimmed and lower-cased, with full Unicode casing.
std::string folded(std::string_view text) { return unicode_lower(trim(text)); }

void check_package(const ManagedPackage& package, const std::unordered_set<std::string>& known_ids,
                   std::unordered_set<std::string>& seen_ids, ValidationReport& report) {
  const std::string id(trim(package.id));
  // The other messages begin with the id, so a package without one gets this single error and no
  // further checks.
  if (id.empty()) {
    report.errors.push_back("Every package must have an id.");
    return;
  }
  // insert() yields false when the folded id is already there: after "Foo", a package " foo " is
  // reported as a duplicate, with its own trimmed spelling. Its remaining checks still run.
  if (!seen_ids.insert(folded(id)).second) report.errors.push_back("Duplicate package id: " + id);
  if (is_blank(package.name)) report.errors.push_back(id + ": name is required.");
  if (is_blank(package.kind)) report.errors.push_back(id + ": kind is required.");
  if (is_blank(package.source.type)) report.errors.push_back(id + ": source.type is required.");
  if (is_blank(package.source.url)) report.errors.push_back(id + ": source.url is required.");
  if (package.install_targets.empty()) {
    report.warnings.push_back(id + ": no install targets are defined.");
  }

  // A source problem takes precedence, so a package gets either that warning or the one about its
  // pin, not both.
  if (const auto reason = install::validate_auto_install_source(package)) {
    report.warnings.push_back(id + ": " + *reason);
  } else if (!is_built_in(package) && !has_pinned_sha256(package)) {
    report.warnings.push_back(
        package.source.allow_unpinned
            ? id + ": managed download will install without sha256 verification."
            : id + ": managed download is blocked until sha256 is pinned or allowUnpinned is enabled.");
  }

  for (const std::string& dependency : package.dependencies) {
    const std::string_view name = trim(dependency);
    // Blank dependency entries are skipped without a warning.
    if (name.empty() || known_ids.contains(folded(name))) continue;
    report.warnings.push_back(id + ": dependency " + std::string(name) + " is not present in the manifest.");
  }
}

}  // namespace

ValidationReport validate_manifest(const ManifestDocument& manifest) {
  ValidationReport report;
  if (manifest.schema_version < 1) report.errors.push_back("schemaVersion must be greater than zero.");
  if (manifest.packages.empty()) report.warnings.push_back("Manifest does not contain any packages.");

  // Filled before any package is checked, so a dependency may name a package that stands later in
  // the list.
  std::unordered_set<std::string> known_ids;
  for (const ManagedPackage& package : manifest.packages) {
    std::string id = folded(package.id);
    if (!id.empty()) known_ids.insert(std::move(id));
  }
  std::unordered_set<std::string> seen_ids;
  for (const ManagedPackage& package : manifest.packages) {
    check_package(package, known_ids, seen_ids, report);
  }
  return report;
}

bool has_pinned_sha256(const ManagedPackage& package) {
  // A download whose sha256 is missing or malformed doesn't settle the matter; the package's own
  // value is tried next.
  if (package.download && is_sha256_hex(trim(package.download->sha256))) return true;
  return package.sha256 && is_sha256_hex(*package.sha256);
}

MaybeFailure check_sha256_pinned(const ManagedPackage& package) {
  // Tested before the pin, so neither a pinned hash nor `allow_unpinned` overrides a source
  // problem.
  if (auto reason = install::validate_auto_install_source(package)) return reason;
  if (is_built_in(package) || has_pinned_sha256(package) || package.source.allow_unpinned) {
    return std::nullopt;
  }
  return Failure{"Missing sha256 or allowUnpinned"};
}

}  // namespace qm::manifest
