#pragma once
// Start-up work of the install module, before the first command: operations of an earlier
// process that were stopped part-way are made whole, and the staging folders it left are swept.
#include <cstddef>
#include <string>
#include <vector>

namespace qm::install {

struct RecoveryReport {
  std::size_t settled = 0;            // operations found under way and made whole
  std::vector<std::string> failures;  // "{package id}: {why}" for each one that could not be
};

// Finishes every operation found "swapping" and undoes every one found "preparing" (restores
// too); one that cannot be settled is kept under way, and its package is never called ready.
RecoveryReport recover_interrupted_operations();

// Removes the stamp folders of installs that earlier processes left in Staging; only entries
// named as this app names them ({sanitized id}/{stamp}) are touched.
void sweep_staging();

}  // namespace qm::install
