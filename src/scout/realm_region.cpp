/*
 * Matches a realm slug by exact equality against two fixed lists, once it has been folded to the
 * form the lists are written in. A stated region wins before the slug is looked at. Lists and
 * folding have to agree: an entry with a capital, an apostrophe or a space could not match.
 */
#include "scout/realm_region.hpp"

#include "common/text/text.hpp"

#include <algorithm>
#include <array>

namespace qm::scout {

namespace {

constexpr std::array<std::string_view, 8> LATAM_REALMS{"azralon",   "gallywix", "goldrinn",   "nemesis",
                                                       "tol-barad", "drakkari", "quelthalas", "ragnaros"};
constexpr std::array<std::string_view, 12> OCE_REALMS{"amanthul",   "barthilas",   "caelestrasz", "dathremar",
                                                      "dreadmaul",  "frostmourne", "gundrak",     "jubeithos",
                                                      "khazgoroth", "nagrand",     "saurfang",    "thaurissan"};

constexpr std::string_view RIGHT_SINGLE_QUOTE = "\u2019";

// The length of the white-space character at the start of `text`, or 0.
std::size_t white_space_length(std::string_view text) {
  // Tries the shortest prefix first, so a run of blanks is consumed one character at a time and
  // gives one "-" for each.
  for (std::size_t length = 1; length <= std::min<std::size_t>(3, text.size()); ++length) {
    if (trim(text.substr(0, length)).empty()) return length;
  }
  return 0;
}

}  // namespace

// "Tol Barad" becomes "tol-barad" and "Quel'Thalas" becomes "quelthalas", the spellings used in
// the lists. Hyphens already present stay.
std::string normalize_realm_slug(std::string_view realm_slug) {
  std::string out;
  for (std::size_t at = 0; at < realm_slug.size();) {
    const std::string_view rest = realm_slug.substr(at);
    if (rest.starts_with('\'')) {
      at += 1;
    } else if (rest.starts_with(RIGHT_SINGLE_QUOTE)) {
      at += RIGHT_SINGLE_QUOTE.size();
    } else if (const std::size_t blank = white_space_length(rest)) {
      out += '-';
      at += blank;
    } else {
      out += ascii_lower(rest.substr(0, 1));
      at += 1;
    }
  }
  return out;
}

// A stated value is not checked against the two names, so callers can get other texts than "LATAM"
// and "OCE".
std::optional<std::string> realm_region_of(const std::optional<std::string>& stated, std::string_view realm_slug) {
  if (stated && !is_blank(*stated)) return std::string(trim(*stated));
  if (realm_slug.empty()) return std::nullopt;
  const std::string slug = normalize_realm_slug(realm_slug);
  if (std::ranges::find(LATAM_REALMS, slug) != LATAM_REALMS.end()) return "LATAM";
  if (std::ranges::find(OCE_REALMS, slug) != OCE_REALMS.end()) return "OCE";
  return std::nullopt;
}

}  // namespace qm::scout
