#include "lib/startup_recovery.hpp"

namespace qm {

void recover_before_first_command() {}

}  // namespace qm
