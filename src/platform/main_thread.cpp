/*
 * Runs a task on the thread that owns the default GLib main context, directly or through a
 * one-shot source.
 */
#include "platform/main_thread.hpp"

#include <glib.h>

namespace qm::platform {

void run_on_main_thread(std::function<void()> task) {
  GMainContext* loop = g_main_context_default();
  if (g_main_context_is_owner(loop)) {
    task();
    return;
  }
  GSource* source = g_idle_source_new();
  // Idle sources default to a lower priority, which would leave the task waiting behind redraws
  // and other pending events.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, loop);
  g_source_unref(source);
}

}  // namespace qm::platform
