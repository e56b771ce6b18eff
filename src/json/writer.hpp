#pragma once
// Writes JSON text in one of two forms with the same members in the same order: compact (no
// white space at all) or pretty (one member per line, two spaces per level, ": " after a key,
// `[]` and `{}` for empty ones, no final line break). Texts are escaped only where JSON requires
// it: quotation mark, backslash, \b \t \n \f \r, other control characters as lower-case \u00xx;
// "/", U+007F and all non-ASCII characters stay raw.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::json {

enum class Style { compact, pretty };

class Writer {
 public:
  explicit Writer(Style style) : style_(style) {}

  void null();
  void boolean(bool flag);
  void integer(std::int64_t number);
  void unsigned_integer(std::uint64_t number);
  void number(double number);
  void string(std::string_view text);

  void begin_array();
  void end_array();
  void begin_object();
  void key(std::string_view name);
  void end_object();

  std::string take() { return std::move(out_); }

 private:
  // Before a value: the separator and indentation an array element needs.
  void before_value();
  void open(char bracket);
  void close(char bracket);
  void new_line();

  Style style_;
  std::string out_;
  // Per open array or object: whether it has a member yet.
  std::vector<bool> has_members_;
  bool after_key_ = false;
};

}  // namespace qm::json
