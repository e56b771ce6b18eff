#pragma once
#include <functional>

namespace qm::platform {

// Runs the task on the GTK main thread: at once when called there, else queued to its loop.
void run_on_main_thread(std::function<void()> task);

}  // namespace qm::platform
