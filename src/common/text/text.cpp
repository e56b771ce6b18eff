/*
 * Blanks are recognised by their UTF-8 bytes, at the front directly and at the back by trying
 * tails of one to three bytes, and trimming peels them off one at a time. Trimmed and split pieces
 * are views into the caller's text, which must outlive them; lowering, replacing and joining
 * return new strings.
 */
#include "common/text/text.hpp"

#include "common/text/utf8.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace qm {
namespace {

// Byte length of the White_Space character at the start of `text`, or 0.
size_t white_space_prefix(std::string_view text) {
  if (text.empty()) return 0;
  // Reads past the end give 0, which matches no byte tested below, so a sequence cut short by the
  // end of the text is not white space.
  const auto b = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned char c = b(0);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (c == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;  // U+0085, U+00A0
  if (c == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;    // U+1680
  if (c == 0xE2 && b(1) == 0x80) {                            // U+2000-200A, 2028, 2029, 202F
    const unsigned char last = b(2);
    if ((last >= 0x80 && last <= 0x8A) || last == 0xA8 || last == 0xA9 || last == 0xAF) return 3;
  }
  if (c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
  if (c == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
  return 0;
}

// Byte length of the White_Space character that ends `text`, or 0.
size_t white_space_suffix(std::string_view text) {
  for (size_t length = 1; length <= 3 && length <= text.size(); ++length) {
    const std::string_view tail = text.substr(text.size() - length);
    // The blank must fill the tail: in "a b" the tail " b" starts with a one-byte blank but is two
    // bytes long, so it does not count.
    if (white_space_prefix(tail) == length) return length;
  }
  return 0;
}

}  // namespace

bool all_ascii_digits(std::string_view text) { return !text.empty() && std::ranges::all_of(text, is_ascii_digit); }

std::string_view trim(std::string_view text) {
  while (size_t n = white_space_prefix(text)) text.remove_prefix(n);
  while (size_t n = white_space_suffix(text)) text.remove_suffix(n);
  return text;
}

bool is_blank(std::string_view text) { return trim(text).empty(); }

std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = to_ascii_lower(c);
  return lowered;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_ascii_lower(a[i]) != to_ascii_lower(b[i])) return false;
  return true;
}

std::string unicode_lower(std::string_view text) {
  // ASCII text lowers alike under the Unicode rules; folder and add-on names nearly always are.
  if (is_ascii(text)) return ascii_lower(text);
  const std::string valid = utf8_lossy(text);
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(valid.data(), static_cast<int32_t>(valid.size())));
  // The root locale keeps the result independent of the user's language; Turkish rules would lower
  // "I" to a dotless i.
  unicode.toLower(icu::Locale::getRoot());
  std::string lowered;
  unicode.toUTF8String(lowered);
  return lowered;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  result.reserve(text.size());
  for (size_t at = 0;;) {
    // An empty `from` would be found at each position without moving `at` on, so the text is then
    // copied through unchanged.
    const size_t found = from.empty() ? std::string_view::npos : text.find(from, at);
    if (found == std::string_view::npos) {
      result.append(text.substr(at));
      return result;
    }
    result.append(text.substr(at, found - at)).append(to);
    // The scan resumes behind the match in the source, so inserted text is not searched again:
    // "aaa" with "aa" replaced by "a" gives "aa".
    at = found + from.size();
  }
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (size_t at = 0;;) {
    const size_t found = text.find(separator, at);
    pieces.push_back(text.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
    // After a separator at the very end, `at` equals the size and the next round adds a final
    // empty piece; empty text likewise yields one empty piece.
    if (found == std::string_view::npos) return pieces;
    at = found + 1;
  }
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i) joined.append(separator);
    joined.append(pieces[i]);
  }
  return joined;
}

std::string byte_size_text(std::uint64_t bytes) {
  constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
  constexpr std::uint64_t gibibyte = std::uint64_t{1} << 30;
  // The lower bound keeps 0, which divides evenly, at "0 bytes"; 1.5 GiB is no whole number of GiB
  // and falls through to "1536 MiB".
  if (bytes >= gibibyte && bytes % gibibyte == 0) return std::to_string(bytes / gibibyte) + " GiB";
  if (bytes >= mebibyte && bytes % mebibyte == 0) return std::to_string(bytes / mebibyte) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace qm
