#pragma once
// What the typed readers pull their values from: JSON text (errors carry the position) or an
// already parsed Value (errors carry none). Both word their errors alike, so a record's reader
// is written once for both.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace qm::json {

// A number as the reader met it: integers kept exact, everything else a double.
using Number = std::variant<std::uint64_t, std::int64_t, double>;

enum class Kind { null, boolean, number, string, array, object };

// Whether a text reader checks every string it decodes as UTF-8, or the caller has checked the
// whole text before.
enum class Utf8Check { each_string, done_by_caller };

// Thrown by a source and caught at the decode entry points; what() is the full error text.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Source {
 public:
  virtual ~Source() = default;

  // The kind of the next value; fails on the end of input or on a character no value starts with.
  virtual Kind peek() = 0;

  virtual void read_null() = 0;
  virtual bool read_bool() = 0;
  virtual Number read_number() = 0;
  virtual std::string read_string() = 0;

  // "invalid type: {the value met}, expected {expected}"; reads over the value to name it.
  [[noreturn]] void fail_invalid_type(std::string_view expected);
  // A failure found where the reader stands (invalid value, duplicate or missing field, ...).
  [[noreturn]] void fail(std::string_view message) const { throw DecodeError(locate(message)); }

  virtual void begin_array() = 0;
  // True when one more element follows; the caller then reads or skips it.
  virtual bool next_element() = 0;
  // Closes the array; elements left unread are an error.
  virtual void end_array() = 0;

  virtual void begin_object() = 0;
  // The next member's key, or nothing at the closing brace.
  virtual std::optional<std::string> next_key() = 0;
  // Moves past the key to the member's value (after any duplicate check on the key).
  virtual void begin_member_value() = 0;
  virtual void end_object() = 0;

  // Reads over one value of any kind and drops it.
  virtual void skip() = 0;

 protected:
  // The full error text for a message at the current place.
  virtual std::string locate(std::string_view message) const = 0;

 private:
  std::string describe_next();
};

}  // namespace qm::json
