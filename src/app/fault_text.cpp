/*
 * Builds the fault text from the task number and, when there is one, the quoted message.
 */
#include "app/fault_text.hpp"

#include "json/quoted_literal.hpp"

namespace qm {

std::string task_fault_text(std::uint64_t task, std::optional<std::string_view> message) {
  std::string text = "task " + std::to_string(task) + " panicked";
  // An empty message still adds its quotes; only nullopt drops this part.
  if (message) text += " with message " + json::quoted_literal(*message, json::C1Controls::kept);
  return text;
}

}  // namespace qm
