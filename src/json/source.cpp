/*
 * Words the type mismatch error once for every kind of source, by reading the offending value
 * through the virtual readers and naming it.
 */
#include "json/source.hpp"

#include "json/unexpected.hpp"

namespace qm::json {

std::string Source::describe_next() {
  switch (peek()) {
    case Kind::null:
      read_null();
      return "null";
    case Kind::boolean:
      return describe_bool(read_bool());
    case Kind::number:
      return describe_number(read_number());
    case Kind::string:
      return describe_string(read_string());
    case Kind::array:
      // Arrays and objects are named without being entered.
      return "sequence";
    case Kind::object:
      return "map";
  }
  return {};
}

// The description is built before fail runs, so the error's position is the one reached after
// reading the value.
void Source::fail_invalid_type(std::string_view expected) { fail(invalid_type(describe_next(), expected)); }

}  // namespace qm::json
