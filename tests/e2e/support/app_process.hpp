#pragma once
// The app's process as a test sees it from outside WebDriver: found by its program and an entry
// of its environment, and stopped the way a crash or `kill -9` stops it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// A running process of `program` whose environment holds `environment_entry` ("NAME=value").
std::optional<pid_t> find_process(const std::filesystem::path& program, const std::string& environment_entry);

// Sends SIGKILL and waits until the process has ended; false when it still runs after `timeout`.
bool kill_hard(pid_t pid, std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace e2e
