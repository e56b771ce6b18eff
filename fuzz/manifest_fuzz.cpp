// Feeds arbitrary bytes, as a served catalogue may hold them, to the manifest reader, and once
// more as the editor's rows: nothing may crash or read out of bounds; a manifest
// that reads writes back as the same document, and packages turned into rows and back are the
// same once the rows' defaults have filled what a package leaves out.
#include "json/codec.hpp"
#include "manifest/edit_rows.hpp"
#include "require.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using fuzz::require;

namespace manifest = qm::manifest;
using Rows = std::vector<manifest::ManifestPackageEditRow>;

std::vector<qm::ManagedPackage> through_rows(const std::vector<qm::ManagedPackage>& packages) {
  qm::ManifestDocument document;
  document.packages = packages;
  const Rows rows = manifest::manifest_to_edit_rows(document);
  require(rows.size() == packages.size());
  const std::string written = qm::json::encode(rows);
  const auto again = qm::json::decode<Rows>(written);
  require(again.ok() && qm::json::encode(*again) == written);
  return manifest::packages_from_edit_rows(*again);
}

// The first trip trims, splits and drops; the second fills in the add-on folder of a kind that
// the first trimmed to "addon"; after that, a trip changes nothing.
void require_rows_settle(const std::vector<qm::ManagedPackage>& packages) {
  const auto settled = through_rows(through_rows(packages));
  require(through_rows(settled) == settled);
}

void require_document_round_trip(const qm::ManifestDocument& document) {
  const auto compact = qm::json::decode<qm::ManifestDocument>(qm::json::encode(document));
  require(compact.ok() && *compact == document);
  const auto pretty = qm::json::decode<qm::ManifestDocument>(qm::json::encode_pretty(document));
  require(pretty.ok() && *pretty == document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto document = qm::json::decode<qm::ManifestDocument>(text); document.ok()) {
    require_document_round_trip(*document);
    require_rows_settle(document->packages);
  }

  if (const auto rows = qm::json::decode<Rows>(text); rows.ok()) {
    require_rows_settle(manifest::packages_from_edit_rows(*rows));
    const qm::ManifestDocument built = manifest::build_manifest_from_rows(" Guild ", "", *rows);
    require(built.name == "Guild" && built.version == "0.1.0");
    require(built.packages == manifest::packages_from_edit_rows(*rows));
    require_document_round_trip(built);
  }
  return 0;
}
