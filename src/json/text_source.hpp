#pragma once
// The pull reader over JSON text. It keeps its place as a byte offset and words every error as
// "{message} at line {L} column {C}" (both from 1, the column counting bytes). Arrays and objects
// that are decoded nest at most 127 deep; values read over under unknown keys do not count.
// Every string it decodes must be valid UTF-8.
#include "json/source.hpp"

#include <vector>

namespace qm::json {

class TextSource final : public Source {
 public:
  explicit TextSource(std::string_view text, Utf8Check check = Utf8Check::each_string) : text_(text), check_(check) {}

  Kind peek() override;
  void read_null() override;
  bool read_bool() override;
  Number read_number() override;
  std::string read_string() override;
  void begin_array() override;
  bool next_element() override;
  void end_array() override;
  void begin_object() override;
  std::optional<std::string> next_key() override;
  void begin_member_value() override;
  void end_object() override;
  void skip() override;
  // Reads over one value of any kind and gives its text as written, white space around it left out.
  std::string_view read_over();

  // Only white space may follow the document's value.
  void end_document();

 private:
  std::string locate(std::string_view message) const override { return locate_at(index_, message); }
  std::string locate_at(std::size_t offset, std::string_view message) const;
  // Skips white space; the next byte, or nothing at the end of input.
  std::optional<char> peek_byte();
  // At the last byte consumed.
  [[noreturn]] void fail_consumed(std::string_view message) const { fail(message); }
  // At the byte looked at but not consumed.
  [[noreturn]] void fail_peeked(std::string_view message) const;

  void expect_word(std::string_view rest);
  void enter_nesting();
  // Consumes a number after its optional minus sign; true when it has no fraction or exponent.
  // Read-over numbers word a few end-of-input errors differently, as the reader always has.
  bool scan_number_body(bool skipping);
  void scan_digits();
  void scan_fraction(bool skipping);
  void scan_exponent(bool skipping);
  Number number_from(std::size_t start, bool integral) const;
  // After the opening quote.
  void scan_string(std::string& out);
  // The next quotation mark, backslash or control character at or after `from`, else the end.
  std::size_t end_of_plain_run(std::size_t from) const;
  void scan_escape(std::string& out);
  void scan_unicode_escape(std::string& out);
  unsigned scan_hex_escape();
  void skip_string();
  void skip_escape();

  std::string_view text_;
  Utf8Check check_;
  std::size_t index_ = 0;
  int remaining_depth_ = 128;
  // Per open array or object: whether its first member is still to come.
  std::vector<bool> first_;
};

}  // namespace qm::json
