/*
 * Turns tier words of any spelling into one of the known tiers and compares them by their position
 * in `kViewerTiers`. Trimming decodes UTF-8 by hand so that Unicode blanks are recognised at both
 * ends. Comparison normalises both sides itself, so callers may pass raw text.
 */
#include "model/auth_viewer.hpp"

#include "json/utf8_sequences.hpp"

namespace qm {

namespace {

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// The code point starting at `at` and its length in bytes, for text already known to be UTF-8.
std::pair<char32_t, std::size_t> code_point_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
  // The mask keeps the payload bits of the lead byte. For C2 A0, length is 2 and the mask 0x1f,
  // leaving 2; then (2 << 6) | 0x20 gives 0xa0, the no-break space.
  char32_t value = length == 1 ? lead : lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3f);
  }
  return {value, length};
}

std::string_view trim_unicode_white_space(std::string_view text) {
  // Decoding trusts the lead byte for the length and could read past the end of malformed text, so
  // such text is returned untrimmed.
  if (!json::is_valid_utf8(text)) return text;
  while (!text.empty()) {
    const auto [c, length] = code_point_at(text, 0);
    if (!is_unicode_white_space(c)) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    // Continuation bytes have the form 10xxxxxx; stepping back over them finds the lead byte of
    // the last character.
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xc0) == 0x80) --start;
    const auto [c, length] = code_point_at(text, start);
    if (!is_unicode_white_space(c)) break;
    text.remove_suffix(length);
  }
  return text;
}

// The index in `kViewerTiers` is the rank, so reordering that array changes who passes: "Raider "
// ranks 2 and meets "member" at 1.
std::size_t tier_rank(std::string_view tier) {
  const std::string normalized = normalize_viewer_tier(tier);
  for (std::size_t rank = 0; rank < kViewerTiers.size(); ++rank) {
    if (kViewerTiers[rank] == normalized) return rank;
  }
  return 0;
}

}  // namespace

std::string normalize_viewer_tier(std::string_view tier) {
  std::string lowered(trim_unicode_white_space(tier));
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const std::string_view word : kViewerTiers) {
    if (lowered == word) return lowered;
  }
  return "pug";
}

bool viewer_tier_at_least(std::string_view viewer_tier, std::string_view required_tier) {
  return tier_rank(viewer_tier) >= tier_rank(required_tier);
}

AuthViewer normalize_viewer(AuthViewer viewer) {
  if (viewer.state.empty()) viewer.state = "signed-out";
  viewer.tier = normalize_viewer_tier(viewer.tier);
  return viewer;
}

}  // namespace qm
