/*
 * Decides whether a snapshot may be used, returning at the first rule that fails. Plain fields
 * come first, then the minimum app version, the signature, and last the catalogue built from the
 * snapshot, whose errors are joined into one text.
 */
#include "readiness/toolkit_validation.hpp"

#include "common/signed_out_viewer.hpp"
#include "common/text/semantic_version.hpp"
#include "common/text/text.hpp"
#include "manifest/validation.hpp"
#include "model/auth_viewer.hpp"
#include "readiness/manifest_from_snapshot.hpp"
#include "readiness/toolkit_signature.hpp"

namespace qm::readiness {

MaybeFailure validate_toolkit_snapshot(const ToolkitSnapshot& snapshot) {
  if (snapshot.schema_version != 2) return Failure{"schemaVersion must be 2."};
  if (is_blank(snapshot.toolkit_id)) return Failure{"toolkitId is required."};
  if (is_blank(snapshot.channel)) return Failure{"channel is required."};
  if (snapshot.revision < 1) return Failure{"revision must be greater than zero."};

  const std::optional<SemanticVersion> minimum = parse_semantic_version(trim(snapshot.min_app_version));
  if (!minimum) return Failure{"minAppVersion must be a valid semver string."};
  // Dereferenced without a check, so kAppVersion must itself stay a valid semantic version.
  const SemanticVersion current = *parse_semantic_version(kAppVersion);
  // An equal version passes: with 0.3.5 running, a minimum of 0.3.5 is accepted and 0.4.0 refused.
  // Coming before the signature check, it tells the user about the needed update first.
  if (compare_versions(*minimum, current) > 0) {
    return Failure{"Toolkit requires app version " + to_string(*minimum) + " or newer. Current app version is " +
                   to_string(current) + "."};
  }

  if (!signature_matches(snapshot)) return Failure{"snapshot hash does not match snapshot contents."};

  const manifest::ValidationReport report =
      manifest::validate_manifest(manifest_from_snapshot(snapshot, viewer_tier_from_env()));
  if (!report.errors.empty()) return Failure{join(report.errors, " | ")};
  return std::nullopt;
}

}  // namespace qm::readiness
