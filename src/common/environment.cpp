/*
 * Looks a variable up and passes its value through the UTF-8 check, trimming and the empty test,
 * in that order.
 */
#include "common/environment.hpp"

#include "common/text/text.hpp"
#include "common/text/utf8.hpp"

#include <cstdlib>
#include <string_view>

namespace qm {

std::optional<std::string> read_environment(const char* name, EnvironmentValue form, EmptyValue empty) {
  const char* raw = std::getenv(name);
  if (raw == nullptr) return std::nullopt;
  std::string_view value(raw);
  if (form != EnvironmentValue::path && !is_valid_utf8(value)) return std::nullopt;
  if (form == EnvironmentValue::trimmed_text) value = trim(value);
  // Tested after trimming: two spaces count as unset for trimmed_text but remain a value for text.
  if (value.empty() && empty == EmptyValue::unset) return std::nullopt;
  return std::string(value);
}

}  // namespace qm
