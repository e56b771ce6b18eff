#pragma once
// What a write leaves behind when its process is killed half way: a partial file under the safe
// writer's temporary name for `target`, made by a real process that is then killed with SIGKILL.
#include <filesystem>

namespace test_support {

// The partial file's path.
std::filesystem::path leave_partial_of_killed_writer(const std::filesystem::path& target);

}  // namespace test_support
