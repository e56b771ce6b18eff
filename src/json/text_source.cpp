/*
 * Reads JSON straight from text_ with a single cursor, index_, and builds no tree. Callers ask
 * peek for the kind of the next value and then call the matching reader, which relies on that
 * answer and does not check the first byte again. Arrays and objects are walked with begin, next
 * and end calls, whose state is one flag per open container in first_ and the depth budget in
 * remaining_depth_. Values nobody wants go through skip, which checks the grammar with its own
 * stack. Faults are thrown as DecodeError, so no method returns after one.
 */
#include "json/text_source.hpp"

#include "json/number_text.hpp"
#include "json/utf8_sequences.hpp"
#include "json/word_scan.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace qm::json {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Moves past whitespace but leaves the byte it returns unread, so a caller accepts that byte with
// ++index_.
std::optional<char> TextSource::peek_byte() {
  while (index_ < text_.size()) {
    const char c = text_[index_];
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return c;
    ++index_;
  }
  return std::nullopt;
}

std::string TextSource::locate_at(std::size_t offset, std::string_view message) const {
  const std::string_view before = text_.substr(0, offset);
  const auto newline = before.rfind('\n');
  const std::size_t line_start = newline == std::string_view::npos ? 0 : newline + 1;
  const auto line = 1 + std::count(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(line_start), '\n');
  const auto column = offset - line_start;
  return std::string(message) + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

void TextSource::fail_peeked(std::string_view message) const {
  // The byte at fault has not been consumed, so it is counted in by the + 1; at the end of the
  // text there is none, hence the limit.
  throw DecodeError(locate_at(std::min(text_.size(), index_ + 1), message));
}

Kind TextSource::peek() {
  const auto c = peek_byte();
  if (!c) fail_peeked("EOF while parsing a value");
  switch (*c) {
    case 'n':
      return Kind::null;
    case 't':
    case 'f':
      return Kind::boolean;
    case '"':
      return Kind::string;
    case '[':
      return Kind::array;
    case '{':
      return Kind::object;
    default:
      if (*c == '-' || is_digit(*c)) return Kind::number;
      fail_peeked("expected value");
  }
}

// Matches what is left of a literal after its first letter, which the caller has already consumed.
void TextSource::expect_word(std::string_view rest) {
  for (const char expected : rest) {
    if (index_ == text_.size()) fail_consumed("EOF while parsing a value");
    if (text_[index_++] != expected) fail_consumed("expected ident");
  }
}

void TextSource::read_null() {
  peek_byte();
  // Drops the first letter unseen, so this may be called only when peek has returned Kind::null.
  ++index_;
  expect_word("ull");
}

bool TextSource::read_bool() {
  // Anything but 't' is taken for the start of "false", which holds only after peek has returned
  // Kind::boolean.
  const bool flag = peek_byte() == 't';
  ++index_;
  expect_word(flag ? "rue" : "alse");
  return flag;
}

void TextSource::scan_digits() {
  while (index_ < text_.size() && is_digit(text_[index_])) ++index_;
}

// Starts behind any minus sign and returns whether the number has neither fraction nor exponent.
// The skipping flag changes no rule of the grammar, only the message when the text ends inside the
// number.
bool TextSource::scan_number_body(bool skipping) {
  if (index_ == text_.size()) fail_consumed(skipping ? "invalid number" : "EOF while parsing a value");
  const char first = text_[index_++];
  if (first == '0') {
    // A leading zero must stand alone before the point or exponent: "0" and "0.5" pass, "01"
    // fails.
    if (index_ < text_.size() && is_digit(text_[index_])) fail_peeked("invalid number");
  } else if (is_digit(first)) {
    scan_digits();
  } else {
    fail_consumed("invalid number");
  }
  bool integral = true;
  if (index_ < text_.size() && text_[index_] == '.') {
    integral = false;
    scan_fraction(skipping);
  }
  if (index_ < text_.size() && (text_[index_] == 'e' || text_[index_] == 'E')) {
    integral = false;
    scan_exponent(skipping);
  }
  return integral;
}

void TextSource::scan_fraction(bool skipping) {
  ++index_;
  const std::size_t start = index_;
  scan_digits();
  // An unmoved cursor means that no digit followed the point, as in "1." or "1.e5".
  if (index_ == start) {
    fail_peeked(skipping || index_ < text_.size() ? "invalid number" : "EOF while parsing a value");
  }
}

void TextSource::scan_exponent(bool skipping) {
  ++index_;
  if (index_ < text_.size() && (text_[index_] == '+' || text_[index_] == '-')) ++index_;
  if (index_ == text_.size()) fail_consumed(skipping ? "invalid number" : "EOF while parsing a value");
  // At least one digit has to follow the optional sign, so "1e+" and "1ex" both fail.
  if (!is_digit(text_[index_++])) fail_consumed("invalid number");
  scan_digits();
}

Number TextSource::number_from(std::size_t start, bool integral) const {
  const std::string_view number = text_.substr(start, index_ - start);
  if (integral) {
    const bool negative = number.front() == '-';
    // The minus is taken off because from_chars does not accept one for an unsigned type.
    const std::string_view digits = negative ? number.substr(1) : number;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // An integer beyond 64 bits, such as 18446744073709551616, fails here and is read as a double
    // further down.
    if (error == std::errc()) {
      if (!negative) return magnitude;
      // "-0" and integers below the signed range are doubles, as the reader has always held them.
      constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
      if (magnitude == 0) return -0.0;
      if (magnitude < limit) return -static_cast<std::int64_t>(magnitude);
      // The limit is 2^63. Its negative fits in an int64_t but its positive does not, so this
      // value cannot be reached by negating and is returned directly.
      if (magnitude == limit) return std::numeric_limits<std::int64_t>::min();
    }
  }
  const auto value = decimal_number_value(number);
  if (!value) fail_consumed("number out of range");
  return *value;
}

Number TextSource::read_number() {
  peek_byte();
  // The start is taken before the minus sign, so that number_from sees it. The cursor is known to
  // be on a byte only because peek has returned Kind::number.
  const std::size_t start = index_;
  if (text_[index_] == '-') ++index_;
  const bool integral = scan_number_body(false);
  return number_from(start, integral);
}

unsigned TextSource::scan_hex_escape() {
  // With fewer than four bytes left the cursor goes to the end, so that the error is placed there
  // and not at the escape.
  if (text_.size() - index_ < 4) {
    index_ = text_.size();
    fail_consumed("EOF while parsing a string");
  }
  unsigned value = 0;
  bool valid = true;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_digit(text_[index_ + static_cast<std::size_t>(i)]);
    valid = valid && digit >= 0;
    // A bad digit counts as 0 for now; the failure waits until all four bytes are consumed, which
    // puts its position behind the whole escape.
    value = value * 16 + static_cast<unsigned>(std::max(digit, 0));
  }
  index_ += 4;
  if (!valid) fail_consumed("invalid escape");
  return value;
}

void TextSource::scan_unicode_escape(std::string& out) {
  const unsigned first = scan_hex_escape();
  if (first >= 0xdc00 && first <= 0xdfff) fail_consumed("lone leading surrogate in hex escape");
  // Anything outside the surrogate range is a complete code point by itself.
  if (first < 0xd800 || first > 0xdbff) {
    append_utf8(out, first);
    return;
  }
  for (const char expected : {'\\', 'u'}) {
    if (index_ == text_.size()) fail_consumed("EOF while parsing a string");
    if (text_[index_++] != expected) fail_consumed("unexpected end of hex escape");
  }
  const unsigned second = scan_hex_escape();
  if (second < 0xdc00 || second > 0xdfff) fail_consumed("lone leading surrogate in hex escape");
  append_utf8(out, (((first - 0xd800) << 10) | (second - 0xdc00)) + 0x10000);
}

void TextSource::scan_escape(std::string& out) {
  if (index_ == text_.size()) fail_consumed("EOF while parsing a string");
  switch (text_[index_++]) {
    case '"':
      out.push_back('"');
      break;
    case '\\':
      out.push_back('\\');
      break;
    case '/':
      out.push_back('/');
      break;
    case 'b':
      out.push_back('\b');
      break;
    case 'f':
      out.push_back('\f');
      break;
    case 'n':
      out.push_back('\n');
      break;
    case 'r':
      out.push_back('\r');
      break;
    case 't':
      out.push_back('\t');
      break;
    case 'u':
      scan_unicode_escape(out);
      break;
    default:
      fail_consumed("invalid escape");
  }
}

namespace {

bool ends_plain_run(unsigned char byte) { return byte == '"' || byte == '\\' || byte < 0x20; }

// Tests a whole word for the bytes that ends_plain_run looks for one at a time. The two are passed
// to find_first as a pair, so a change to one has to be made in the other.
word_scan::Word may_end_plain_run(word_scan::Word word) {
  return word_scan::any_equal(word, '"') | word_scan::any_equal(word, '\\') | word_scan::any_below(word, 0x20);
}

// Stops at non-ASCII bytes as well, so that scan_string can check each sequence.
bool ends_ascii_run(unsigned char byte) { return ends_plain_run(byte) || byte >= 0x80; }

word_scan::Word may_end_ascii_run(word_scan::Word word) {
  return may_end_plain_run(word) | word_scan::any_non_ascii(word);
}

}  // namespace

std::size_t TextSource::end_of_plain_run(std::size_t from) const {
  return word_scan::find_first(text_, from, may_end_plain_run, ends_plain_run);
}

// One pass: non-ASCII sequences are checked where they stand. What escapes produce is always
// well-formed and never continues a raw sequence, so checking the raw runs checks the whole string.
// The error is reported at the closing quote, after any other fault of the string.
void TextSource::scan_string(std::string& out) {
  // Marks the first byte not yet copied to out. On entry the cursor is already behind the opening
  // quote.
  std::size_t start = index_;
  bool well_formed = true;
  for (;;) {
    // When the caller has checked the text, the scan runs straight over non-ASCII bytes and the
    // sequence check below is not entered.
    index_ = check_ == Utf8Check::each_string ? word_scan::find_first(text_, index_, may_end_ascii_run, ends_ascii_run)
                                              : end_of_plain_run(index_);
    if (index_ == text_.size()) fail_consumed("EOF while parsing a string");
    const auto c = static_cast<unsigned char>(text_[index_]);
    if (c >= 0x80) {
      std::size_t invalid_length = 0;
      const std::size_t length = utf8_sequence_length(text_, index_, invalid_length);
      well_formed = well_formed && length > 0;
      // The start mark stays where it is, so the sequence is copied later as part of the run
      // around it. A malformed one is stepped over by invalid_length to let the scan reach the
      // closing quote.
      index_ += length > 0 ? length : invalid_length;
      continue;
    }
    // Copies the run in one piece, before the byte that ended it is consumed.
    out.append(text_.substr(start, index_ - start));
    ++index_;
    if (c == '"') {
      if (!well_formed) fail_consumed("invalid unicode code point");
      return;
    }
    if (c != '\\') fail_consumed("control character (\\u0000-\\u001F) found while parsing a string");
    scan_escape(out);
    // The decoded escape is already in out, so the next run begins behind its source text.
    start = index_;
  }
}

std::string TextSource::read_string() {
  peek_byte();
  // Steps over the opening quote unseen; peek must have returned Kind::string.
  ++index_;
  std::string out;
  scan_string(out);
  return out;
}

void TextSource::skip_escape() {
  if (index_ == text_.size()) fail_consumed("EOF while parsing a string");
  switch (text_[index_++]) {
    case '"':
    case '\\':
    case '/':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
      return;
    case 'u':
      // Only the hex digits are checked here; surrogates are not paired, since no text is
      // produced.
      scan_hex_escape();
      return;
    default:
      fail_consumed("invalid escape");
  }
}

void TextSource::skip_string() {
  for (;;) {
    index_ = end_of_plain_run(index_);
    if (index_ == text_.size()) fail_consumed("EOF while parsing a string");
    const char c = text_[index_];
    if (c == '"') {
      ++index_;
      return;
    }
    if (c != '\\') fail_consumed("control character (\\u0000-\\u001F) found while parsing a string");
    ++index_;
    skip_escape();
  }
}

void TextSource::enter_nesting() {
  // The budget is used up when it reaches 0, not below it: starting from 3, two containers may be
  // open and the third fails.
  if (--remaining_depth_ == 0) fail_peeked("recursion limit exceeded");
  ++index_;
  // Tells next_element and next_key that no comma is due yet. The matching end call pops it, so
  // each begin needs its end.
  first_.push_back(true);
}

void TextSource::begin_array() {
  peek_byte();
  enter_nesting();
}

bool TextSource::next_element() {
  auto c = peek_byte();
  if (!c) fail_peeked("EOF while parsing a list");
  // The bracket is left in place for end_array to consume.
  if (*c == ']') return false;
  if (first_.back()) {
    first_.back() = false;
  } else if (*c == ',') {
    ++index_;
    c = peek_byte();
    if (!c) fail_peeked("EOF while parsing a value");
  } else {
    fail_peeked("expected `,` or `]`");
  }
  // Reached only after a comma, because a bracket in first position has already returned false:
  // "[1,]" fails here, "[]" does not.
  if (*c == ']') fail_peeked("trailing comma");
  return true;
}

void TextSource::end_array() {
  // Gives back the level and the flag taken by enter_nesting.
  ++remaining_depth_;
  first_.pop_back();
  const auto c = peek_byte();
  if (!c) fail_peeked("EOF while parsing a list");
  if (*c == ']') {
    ++index_;
    return;
  }
  // A comma means the caller stopped with elements left, as record_form::read_array does when an
  // array has more values than the record has fields.
  if (*c == ',') {
    ++index_;
    const auto after = peek_byte();
    fail_peeked(after == ']' ? "trailing comma" : "trailing characters");
  }
  fail_peeked("trailing characters");
}

void TextSource::begin_object() {
  peek_byte();
  enter_nesting();
}

std::optional<std::string> TextSource::next_key() {
  auto c = peek_byte();
  if (!c) fail_peeked("EOF while parsing an object");
  // The brace is left for end_object, as next_element leaves the bracket.
  if (*c == '}') return std::nullopt;
  if (first_.back()) {
    first_.back() = false;
  } else if (*c == ',') {
    ++index_;
    c = peek_byte();
    if (!c) fail_peeked("EOF while parsing a value");
  } else {
    fail_peeked("expected `,` or `}`");
  }
  if (*c == '}') fail_peeked("trailing comma");
  if (*c != '"') fail_peeked("key must be a string");
  ++index_;
  std::string key;
  scan_string(key);
  // The colon is still unread, so a failure over the key itself, such as a duplicate, is placed at
  // the key and not at its value.
  return key;
}

void TextSource::begin_member_value() {
  const auto c = peek_byte();
  if (!c) fail_peeked("EOF while parsing an object");
  if (*c != ':') fail_peeked("expected `:`");
  ++index_;
}

void TextSource::end_object() {
  ++remaining_depth_;
  first_.pop_back();
  const auto c = peek_byte();
  if (!c) fail_peeked("EOF while parsing an object");
  if (*c == '}') {
    ++index_;
    return;
  }
  fail_peeked(*c == ',' ? "trailing comma" : "trailing characters");
}

void TextSource::skip() {
  // Iterative, so that deep values under unknown keys neither count nor exhaust the stack.
  std::string open;
  // Each round reads one scalar or opens one container, then closes whatever ends there and moves
  // to the next value. The string holds the opening bracket of each container still open,
  // innermost last.
  for (;;) {
    const auto c = peek_byte();
    if (!c) fail_peeked("EOF while parsing a value");
    bool opened = false;
    switch (*c) {
      case 'n':
        ++index_;
        expect_word("ull");
        break;
      case 't':
        ++index_;
        expect_word("rue");
        break;
      case 'f':
        ++index_;
        expect_word("alse");
        break;
      case '"':
        ++index_;
        skip_string();
        break;
      case '[':
      case '{':
        open.push_back(*c);
        ++index_;
        opened = true;
        break;
      default:
        if (*c == '-') {
          ++index_;
        } else if (!is_digit(*c)) {
          fail_peeked("expected value");
        }
        // The minus, if there was one, is already consumed, as scan_number_body expects.
        scan_number_body(true);
    }
    if (!opened && open.empty()) return;
    // False right behind an opening bracket, where a comma is not allowed but a closing bracket
    // is.
    bool after_value = !opened;
    for (;;) {
      const char frame = open.back();
      const auto next = peek_byte();
      if (!next) fail_peeked(frame == '[' ? "EOF while parsing a list" : "EOF while parsing an object");
      if (*next == ',' && after_value) {
        ++index_;
        break;
      }
      const bool closes = (*next == ']' && frame == '[') || (*next == '}' && frame == '{');
      if (!closes) {
        if (after_value) fail_peeked(frame == '[' ? "expected `,` or `]`" : "expected `,` or `}`");
        // This is the first item of a new container. It is not checked here: the key test below or
        // the next round refuses a wrong byte, so "[," ends in "expected value".
        break;
      }
      ++index_;
      open.pop_back();
      if (open.empty()) return;
      // The container just closed is itself a value of the one around it, so a comma or another
      // closing bracket may follow: in "[[1]]" this loop takes both brackets in turn.
      after_value = true;
    }
    // Reads the key and colon here, so that the next round starts at a value in objects and arrays
    // alike. After a comma this also refuses "}", as in {"a":1,}.
    if (open.back() == '{') {
      auto next = peek_byte();
      if (!next) fail_peeked("EOF while parsing an object");
      if (*next != '"') fail_peeked("key must be a string");
      ++index_;
      skip_string();
      next = peek_byte();
      if (!next) fail_peeked("EOF while parsing an object");
      if (*next != ':') fail_peeked("expected `:`");
      ++index_;
    }
  }
}

// Returns the value's own text without the whitespace before it. The result is a view into text_,
// not a copy, so it must not outlive the characters behind that.
std::string_view TextSource::read_over() {
  peek_byte();
  const std::size_t start = index_;
  skip();
  return text_.substr(start, index_ - start);
}

void TextSource::end_document() {
  // Whitespace after the last value is allowed, anything else is not.
  if (peek_byte()) fail_peeked("trailing characters");
}

}  // namespace qm::json
