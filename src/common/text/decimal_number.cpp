#include "common/text/decimal_number.hpp"

#include <charconv>

namespace qm {

std::optional<std::int32_t> parse_decimal_i32(std::string_view text) {
  // from_chars reads a "-" itself but no "+"; "+-5" stays unreadable.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace qm
