#include "lib/startup_recovery.hpp"

#include "install/operation_recovery.hpp"

namespace qm {

void recover_before_first_command() {
  install::recover_interrupted_operations();
  install::sweep_staging();
}

}  // namespace qm
