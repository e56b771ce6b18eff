#pragma once
// The text a command answers with when its body throws (a fault).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// "task {n} panicked with message \"...\"" (the message quoted with backslash escapes), or
// "task {n} panicked" for a fault that carries no text.
std::string task_fault_text(std::uint64_t task, std::optional<std::string_view> message);

}  // namespace qm
