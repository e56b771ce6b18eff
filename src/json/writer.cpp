/*
 * Builds JSON text by appending to one string, value by value. A call that writes a value or a key
 * goes through before_value, which adds the comma and line break due at that point. Two pieces of
 * state drive this: has_members_, a stack with one flag per open bracket, and after_key_, which
 * ties a key to the value that follows. Callers must close what they open, in reverse order, and
 * write a key before each value inside an object.
 */
#include "json/writer.hpp"

#include "json/number_text.hpp"
#include "json/word_scan.hpp"

#include <cmath>

namespace qm::json {

namespace {

bool must_escape(unsigned char byte) { return byte == '"' || byte == '\\' || byte < 0x20; }

// Has to cover every byte must_escape accepts, since find_first steps over a whole word when this
// gives zero. A byte added there but not here could be copied out raw.
word_scan::Word may_need_escape(word_scan::Word word) {
  return word_scan::any_equal(word, '"') | word_scan::any_equal(word, '\\') | word_scan::any_below(word, 0x20);
}

void append_escape(std::string& out, char c) {
  static constexpr char hex[] = "0123456789abcdef";
  switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\r':
      out += "\\r";
      break;
    default: {
      const auto byte = static_cast<unsigned char>(c);
      out += "\\u00";
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0xf]);
    }
  }
}

// Plain runs are copied whole; only the bytes JSON requires escaped are looked at one by one.
void append_escaped(std::string& out, std::string_view text) {
  out.push_back('"');
  for (std::size_t start = 0;;) {
    // For a"b the first round finds offset 1, copies a and writes the escaped quote; the second
    // starts at 2, finds nothing up to the size 3, copies b and ends.
    const std::size_t special = word_scan::find_first(text, start, may_need_escape, must_escape);
    out.append(text.data() + start, special - start);
    if (special == text.size()) break;
    append_escape(out, text[special]);
    start = special + 1;
  }
  out.push_back('"');
}

}  // namespace

void Writer::new_line() {
  out_.push_back('\n');
  // The stack size is the current nesting depth, so callers must push or pop before they call
  // this.
  out_.append(2 * has_members_.size(), ' ');
}

void Writer::before_value() {
  // key() has already written the comma and indentation for this member, so its value follows
  // directly.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // A value outside any bracket has no neighbour to be separated from.
  if (has_members_.empty()) return;
  if (has_members_.back()) out_.push_back(',');
  has_members_.back() = true;
  if (style_ == Style::pretty) new_line();
}

void Writer::null() {
  before_value();
  out_ += "null";
}

void Writer::boolean(bool flag) {
  before_value();
  out_ += flag ? "true" : "false";
}

void Writer::integer(std::int64_t number) {
  before_value();
  out_ += std::to_string(number);
}

void Writer::unsigned_integer(std::uint64_t number) {
  before_value();
  out_ += std::to_string(number);
}

void Writer::number(double number) {
  before_value();
  // JSON has no form for infinities or NaN.
  out_ += std::isfinite(number) ? format_double(number) : "null";
}

void Writer::string(std::string_view text) {
  before_value();
  append_escaped(out_, text);
}

void Writer::open(char bracket) {
  before_value();
  out_.push_back(bracket);
  // Pushed after before_value, so that the comma and the member flag go to the enclosing container
  // and not to the new one.
  has_members_.push_back(false);
}

void Writer::close(char bracket) {
  const bool had_members = has_members_.back();
  // Popped before the line break so that the closing bracket lines up with the line that opened
  // it. Without members there is no break, which leaves [] or {}.
  has_members_.pop_back();
  if (had_members && style_ == Style::pretty) new_line();
  out_.push_back(bracket);
}

void Writer::begin_array() { open('['); }
void Writer::end_array() { close(']'); }
void Writer::begin_object() { open('{'); }
void Writer::end_object() { close('}'); }

void Writer::key(std::string_view name) {
  before_value();
  append_escaped(out_, name);
  out_ += style_ == Style::pretty ? ": " : ":";
  // Set last, because the before_value call above must still treat the key as a new member.
  after_key_ = true;
}

}  // namespace qm::json
