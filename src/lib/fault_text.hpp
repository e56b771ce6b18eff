#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// "task {n} panicked with message \"...\"" (the message quoted with backslash escapes), or
// "task {n} panicked" for a fault that carries no text.
std::string task_fault_text(std::uint64_t task, std::optional<std::string_view> message);

// A text as a double-quoted literal with backslash escapes for quotes, backslashes and controls.
std::string quoted_literal(std::string_view text);

}  // namespace qm
