#pragma once
// A path the player pasted, as Windows writes it, with its "%NAME%" placeholders expanded from
// the process environment (common/environment.hpp reads single settings).
#include <string>
#include <string_view>

namespace qm {

// The text trimmed, double quotes removed from both ends, then every "%NAME%" of a variable of
// the process environment replaced by its value (names match exactly, case included). The
// variables are applied one after another in the environment's order, so a value holding a later
// variable's "%NAME%" is expanded too. Unknown names stay as written.
std::string expand_percent_variables(std::string_view path_text);

}  // namespace qm
