#pragma once
#include <cstddef>
#include <functional>

namespace qm::platform {

inline constexpr std::size_t kConfigThreadStack = 8 * 1024 * 1024;

// Runs the work on a new thread with the given name and stack size and waits for it to end.
// False when the thread cannot be created (the work has then not run).
bool run_on_thread_and_wait(const char* name, std::size_t stack_size, const std::function<void()>& work);

}  // namespace qm::platform
