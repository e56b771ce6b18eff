/*
 * Finds the newest file of a CurseForge project by reading two web pages. The project page yields
 * a file id, the id leads to the file's own page, and that page yields the file name, the version
 * and the game interface number. A missing file id fails the lookup, while a missing name, version
 * or interface does not. The patterns are compiled once, on first use, and shared by later calls.
 */
#include "latest/curseforge_latest.hpp"

#include "common/text/decimal_number.hpp"
#include "install/sources/curseforge_download.hpp"
#include "install/sources/curseforge_page_match.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace qm::latest {
namespace {

constexpr std::string_view kNoFileIdText = "Could not read latest CurseForge file id.";

// The text after ## has to start with a digit: in "##1.2.3 beta" the group takes 1.2.3, while
// "##v1.2" does not match.
const RE2& page_version_pattern() {
  static const RE2 pattern("##" + std::string(install::kUnicodeSpaceClass) + R"re(*([0-9][A-Za-z0-9._\-]*))re");
  return pattern;
}

// The group may hold hyphens itself, so My-1.2-beta.zip gives 1.2-beta. The ending is
// case-sensitive and must close the name.
const RE2& file_name_version_pattern() {
  static const RE2 pattern(R"re((?:-|_)(v?[0-9][A-Za-z0-9._\-]*)\.zip$)re");
  return pattern;
}

// Without the word boundaries, which RE2 only knows for ASCII; they are tested by hand.
const RE2& game_version_pattern() {
  // The first part runs from 10 to 19, so 9.2.7 is no match. The other two parts take decimal
  // digits of any script.
  static const RE2 pattern(R"re((1[0-9])\.(\p{Nd}+)\.(\p{Nd}+))re");
  return pattern;
}

// A word character as Unicode regular expressions count them.
bool is_word_character(UChar32 c) {
  // The ICU macros below give a negative value for ill-formed UTF-8, so a broken byte counts as a
  // word boundary.
  if (c < 0) return false;
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_hasBinaryProperty(c, UCHAR_JOIN_CONTROL) ||
         (U_GET_GC_MASK(c) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

bool word_before(std::string_view text, size_t offset) {
  if (offset == 0) return false;
  int32_t index = static_cast<int32_t>(offset);
  UChar32 c = 0;
  // Steps back from the offset over one whole code point, so a non-ASCII letter before the match
  // is seen as a letter and not as a lone byte.
  U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, index, c);
  return is_word_character(c);
}

bool word_after(std::string_view text, size_t offset) {
  if (offset >= text.size()) return false;
  int32_t index = static_cast<int32_t>(offset);
  UChar32 c = 0;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), index, static_cast<int32_t>(text.size()), c);
  return is_word_character(c);
}

// Pads 0 to 9 to two characters: 7 gives 07 and 12 stays 12. Larger numbers keep all their digits.
std::string two_digits(std::int32_t number) {
  std::string text = std::to_string(number);
  return number >= 0 && number < 10 ? "0" + text : text;
}

}  // namespace

std::string curseforge_file_version(std::string_view file_page, const std::optional<std::string>& file_name,
                                    std::string_view current) {
  if (auto version = install::first_pattern_match(page_version_pattern(), file_page)) return *std::move(version);
  if (file_name) {
    if (auto version = install::first_pattern_match(file_name_version_pattern(), *file_name))
      return *std::move(version);
  }
  return std::string(current);
}

std::optional<std::int32_t> curseforge_page_interface(std::string_view file_page) {
  // The first match with a word boundary on both sides: a match that lacks one is passed over
  // for the next start, as the bounded pattern would be.
  size_t start = 0;
  while (const auto match = install::find_pattern(game_version_pattern(), file_page, start)) {
    start = match->start + 1;
    const size_t end = match->start + match->groups[0].size();
    if (word_before(file_page, match->start) || word_after(file_page, end)) continue;
    const auto minor = parse_decimal_i32(match->groups[2]);
    const auto patch = parse_decimal_i32(match->groups[3]);
    // A bounded match whose numbers can't be read ends the search; later matches are not tried.
    if (!minor || !patch) return std::nullopt;
    // The parts are joined as text and then read as one number: 11, 2 and 7 become 11, 02 and 07,
    // which gives 110207.
    return parse_decimal_i32(match->groups[1] + two_digits(*minor) + two_digits(*patch));
  }
  return std::nullopt;
}

Result<LatestLookup> resolve_curseforge_latest(const ManagedPackage& package, std::string_view project_path,
                                               const http::Client& client) {
  const auto project_page = QM_TRY(install::fetch_curseforge_page(client, package.source.url));
  const auto file_id = install::extract_curseforge_file_id(project_page);
  if (!file_id) return Failure{std::string(kNoFileIdText)};

  // Needs the id from the project page, so the two requests can't be swapped or run side by side.
  const auto file_page =
      QM_TRY(install::fetch_curseforge_page(client, install::curseforge_file_page_address(project_path, *file_id)));
  const std::optional<std::string> file_name = install::extract_zip_file_name(file_page);

  // The project id is the package's own, handed back unchanged. The version falls back to the
  // package's current one when neither the page nor the file name shows any.
  return LatestLookup{
      .version = curseforge_file_version(file_page, file_name, package.version),
      .source_label = "CurseForge latest file",
      .project_id = package.source.project_id,
      .file_id = file_id,
      .release_asset = file_name,
      .interface = curseforge_page_interface(file_page),
  };
}

}  // namespace qm::latest
