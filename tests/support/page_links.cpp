/*
 * Finds a link in HTML by plain text search, without a parser, and decodes the ampersands in its
 * address.
 */
#include "support/page_links.hpp"

namespace test_support {

std::optional<std::string> link_target(std::string_view html, std::string_view marker) {
  for (std::size_t at = html.find("<a "); at != std::string_view::npos; at = html.find("<a ", at + 1)) {
    const std::string_view tag = html.substr(at, html.find('>', at) - at);
    if (tag.find(marker) == std::string_view::npos) continue;
    const std::size_t start = tag.find("href=\"");
    // The first tag holding the marker decides, even without an href; later links are not tried.
    if (start == std::string_view::npos) return std::nullopt;
    std::string href(tag.substr(start + 6, tag.find('"', start + 6) - start - 6));
    for (std::size_t amp = href.find("&amp;"); amp != std::string::npos; amp = href.find("&amp;", amp + 1)) {
      // Keeps the ampersand and resumes after it, so each is decoded once.
      href.erase(amp + 1, 4);
    }
    return href;
  }
  return std::nullopt;
}

}  // namespace test_support
