/*
 * Holds the single stop flag, created on first use.
 */
#include "common/stop_signal.hpp"

namespace qm {

StopSignal& app_stop() {
  static StopSignal signal;
  return signal;
}

}  // namespace qm
