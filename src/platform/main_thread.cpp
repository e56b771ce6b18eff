#include "platform/main_thread.hpp"

#include <glib.h>

namespace qm::platform {

void run_on_main_thread(std::function<void()> task) {
  auto* queued = new std::function<void()>(std::move(task));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      queued, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace qm::platform
