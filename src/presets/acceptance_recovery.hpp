#pragma once
// An acceptance that did not end (its process was killed while the accounts' files were being
// written, or a write or the final save failed) is undone, so a preset is never accepted for some
// accounts only.
#include "base/maybe_failure.hpp"

#include <optional>
#include <string>

namespace qm::presets {

// Undoes the acceptance that presets-state.json records as under way and saves the state without
// that record; the accepted and declined entries were never changed by it. Nothing to do when
// none is recorded. The first failure's text; the record then stays, to be retried.
MaybeFailure undo_interrupted_acceptance();

}  // namespace qm::presets
