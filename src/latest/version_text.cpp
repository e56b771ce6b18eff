/*
 * Tidies a raw version text, or gives nothing so that the caller can try its next source.
 */
#include "latest/version_text.hpp"

#include "common/text/text.hpp"

namespace qm::latest {

std::optional<std::string> clean_version_text(std::string_view text) {
  const std::string_view trimmed = trim(text);
  if (trimmed.empty() || trimmed.find('@') != std::string_view::npos) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace qm::latest
