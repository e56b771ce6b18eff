/*
 * Lays the snapshot's gates over built-in defaults, skipping blank keys and normalizing tiers.
 */
#include "readiness/feature_gates.hpp"

#include "common/text/text.hpp"
#include "model/auth_viewer.hpp"

namespace qm::readiness {

FeatureGates merge_feature_gates(const FeatureGates& snapshot_gates) {
  FeatureGates gates = {
      {"recruit-tools", "officer"}, {"boss-tools", "officer"}, {"raid-signups", "pug"},
      {"raid-coach", "officer"},    {"developer", "officer"},
  };
  for (const auto& [key, tier] : snapshot_gates) {
    if (!is_blank(key)) gates[key] = normalize_viewer_tier(tier);
  }
  // Set after the loop so the snapshot cannot change these three: "raid-signups" sent as "officer"
  // still ends as "pug".
  gates["recruit-tools"] = "officer";
  gates["raid-signups"] = "pug";
  gates["raid-coach"] = "officer";
  return gates;
}

}  // namespace qm::readiness
