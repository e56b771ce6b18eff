/*
 * Builds the viewer used without a sign-in; its tier comes from the environment.
 */
#include "common/signed_out_viewer.hpp"

#include "common/environment.hpp"

namespace qm {

std::string viewer_tier_from_env() {
  // An unset variable goes through the same normalisation as an empty one.
  return normalize_viewer_tier(read_environment("QUILLMARROW_VIEWER_TIER", EnvironmentValue::text).value_or(""));
}

AuthViewer signed_out_viewer() {
  AuthViewer viewer;
  viewer.state = "signed-out";
  viewer.tier = viewer_tier_from_env();
  viewer.method = "default";
  return viewer;
}

}  // namespace qm
