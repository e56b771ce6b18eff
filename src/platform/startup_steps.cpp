#include "platform/startup_steps.hpp"

#include <glib.h>

#include <cstdio>

namespace qm::platform {

void note_startup_step(const char* step) {
  if (g_log_writer_default_would_drop(G_LOG_LEVEL_DEBUG, "quillmarrow")) return;
  // Not through the log: GLib writes debug messages to the standard output, which the page's
  // driver does not keep.
  std::fprintf(stderr, "quillmarrow: start-up step at %.1f ms: %s\n",
               static_cast<double>(g_get_monotonic_time()) / 1000.0, step);
}

}  // namespace qm::platform
