/*
 * Rolls back a recorded acceptance: account files first, then the record, because a retry after a
 * failure still needs its file list.
 */
#include "presets/acceptance_recovery.hpp"

#include "presets/acceptance_state.hpp"

namespace qm::presets {

MaybeFailure undo_interrupted_acceptance() {
  AcceptanceState state = load_presets_state();
  if (!state.pending_acceptance) return std::nullopt;
  QM_TRY(undo_saved_variables_change(state.pending_acceptance->files));
  state.pending_acceptance.reset();
  QM_TRY(save_presets_state(state));
  return std::nullopt;
}

}  // namespace qm::presets
