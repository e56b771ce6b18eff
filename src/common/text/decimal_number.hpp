#pragma once
// Whole numbers typed by people into catalogue texts (interface numbers, CurseForge file ids).
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

// One optional "+" or "-", then ASCII digits and nothing else, within 32 signed bits.
std::optional<std::int32_t> parse_decimal_i32(std::string_view text);

}  // namespace qm
