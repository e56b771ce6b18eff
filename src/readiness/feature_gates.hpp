#pragma once
// The feature gates handed to the in-game metadata: gate key to the lowest viewer tier allowed.
#include <map>
#include <string>

namespace qm::readiness {

using FeatureGates = std::map<std::string, std::string>;

// The defaults, then the snapshot's gates (blank keys skipped, tiers normalised), then the three
// gates the snapshot may never change: "recruit-tools" and "raid-coach" for officers,
// "raid-signups" for everyone.
FeatureGates merge_feature_gates(const FeatureGates& snapshot_gates);

}  // namespace qm::readiness
