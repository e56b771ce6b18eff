#pragma once
#include <functional>

namespace qm::platform {

// Runs the task on the GTK main thread: at once when called from the thread running the loop,
// else queued to the loop (never run on the calling worker, even while the loop is not running).
void run_on_main_thread(std::function<void()> task);

}  // namespace qm::platform
