#include "app/startup_recovery.hpp"

#include "common/app_data_sweep.hpp"
#include "install/transaction/operation_recovery.hpp"
#include "presets/acceptance_recovery.hpp"
#include "presets/mplus_trash_journal.hpp"

namespace qm {

// The lock is asked for only as proof that this process holds it.
void recover_before_first_command(const DataFolderLock& /*held*/) {
  install::recover_interrupted_operations();
  install::sweep_staging();
  // An undo that fails keeps its record; the next start, or the next run of that writer, retries it.
  (void)presets::undo_interrupted_acceptance();
  (void)presets::undo_interrupted_mplus_trash_setup();
  sweep_app_data_temporaries();
}

}  // namespace qm
