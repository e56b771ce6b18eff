#pragma once
// Starting a program that outlives the app: in a session of its own, not a child anyone waits
// for, with the app's environment and working folder, and its output in a file of its own rather
// than on the app's terminal.
#include "base/maybe_failure.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm::app_update {

// Runs `program` with `arguments` and the app's environment plus `extra_environment`
// ("NAME=value" texts, overriding the app's), its standard input empty and its standard output and
// error written to `output` (created, or emptied when it exists); the system's error text when it
// cannot be started (also when the program itself cannot be executed).
MaybeFailure start_detached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& extra_environment, const std::filesystem::path& output);

}  // namespace qm::app_update
