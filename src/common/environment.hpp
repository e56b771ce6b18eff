#pragma once
// The one reader of the process environment. Every setting is read on every call, so a test or a
// launcher that changes a variable is seen at once.
#include <optional>
#include <string>

namespace qm {

// How a variable's value is taken.
enum class EnvironmentValue {
  path,          // any bytes, kept as written: a file system path
  text,          // valid UTF-8 as written; other bytes count as unset
  trimmed_text,  // valid UTF-8 without white space at both ends
};

// Whether a value that is empty (once trimmed, for trimmed text) counts as unset. Only a setting
// whose blank value means something of its own keeps it.
enum class EmptyValue { unset, kept };

// The value of the variable `name` taken as `form` says; nothing when unset.
std::optional<std::string> read_environment(const char* name, EnvironmentValue form,
                                            EmptyValue empty = EmptyValue::unset);

}  // namespace qm
