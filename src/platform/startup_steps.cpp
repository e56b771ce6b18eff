#include "platform/startup_steps.hpp"

#include <glib.h>

#include <cstdio>

namespace qm::platform {

void note_startup_step(const char* step) {
  if (g_log_writer_default_would_drop(G_LOG_LEVEL_DEBUG, "quillmarrow")) return;
  // Not through the log: GLib writes debug messages to the standard output, which the page's
  // driver does not keep.
  // Tenths of a millisecond in whole numbers: a "%f" would take the desktop's decimal comma.
  const long long tenths = g_get_monotonic_time() / 100;
  std::fprintf(stderr, "quillmarrow: start-up step at %lld.%lld ms: %s\n", tenths / 10, tenths % 10, step);
}

}  // namespace qm::platform
