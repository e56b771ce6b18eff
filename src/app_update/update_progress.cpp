/*
 * Encodes a progress record as JSON for its channel; without a sink even the encoding is skipped.
 */
#include "app_update/update_progress.hpp"

#include "json/codec.hpp"

namespace qm::app_update {

void emit_update_progress(EventSink* events, const AppUpdateProgress& progress) {
  if (events) events->emit(kProgressChannel, json::encode(progress));
}

}  // namespace qm::app_update
