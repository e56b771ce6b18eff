// Feeds arbitrary bytes to the TOC header reader, as any add-on folder may hold: it must never
// crash, hang or read out of bounds, and what it reads must stay text on one line.
#include "addon_scanner/toc_header.hpp"
#include "common/text/text.hpp"
#include "common/text/utf8.hpp"
#include "require.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using fuzz::require;

bool one_line_of_text(std::string_view text) {
  return qm::is_valid_utf8(text) && text.find('\n') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qm::addon_scanner::TocHeader header = qm::addon_scanner::parse_toc_header(text);

  if (!qm::is_valid_utf8(text)) {
    require(header.dependencies.empty() && !header.title && !header.version && !header.interface);
    return 0;
  }
  for (const std::string& dependency : header.dependencies) {
    require(!dependency.empty() && one_line_of_text(dependency));
    require(dependency.find(',') == std::string::npos && qm::trim(dependency) == dependency);
  }
  if (header.title) require(one_line_of_text(*header.title));
  if (header.version) require(one_line_of_text(*header.version) && qm::trim(*header.version) == *header.version);
  require(qm::addon_scanner::strip_colour_codes(text).size() <= text.size());
  return 0;
}
