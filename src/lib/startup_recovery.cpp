/*
 * Deals with interrupted operations first, then sweeps staging, then the application data
 * temporaries.
 */
#include "lib/startup_recovery.hpp"

#include "common/app_data_sweep.hpp"
#include "install/operation_recovery.hpp"

namespace qm {

void recover_before_first_command() {
  install::recover_interrupted_operations();
  install::sweep_staging();
  sweep_app_data_temporaries();
}

}  // namespace qm
