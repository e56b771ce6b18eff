// Feeds arbitrary version texts, as the catalogue, the add-ons' TOC files and the release feed hold
// them, to both version orders: three texts a line each. Neither may crash or read out of bounds;
// each must be an order (antisymmetric and transitive over the three), and a semantic version that
// reads must write back as the same text.
#include "addon_scanner/addon_version_order.hpp"
#include "common/text/semantic_version.hpp"
#include "require.hpp"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::require;

// Antisymmetric and transitive over every ordering of the three values.
template <typename Value, typename Compare>
void require_order(const std::array<Value, 3>& values, Compare compare) {
  for (const Value& a : values) {
    require(compare(a, a) == 0);
    for (const Value& b : values) {
      require(compare(a, b) == -compare(b, a));
      for (const Value& c : values)
        if (compare(a, b) <= 0 && compare(b, c) <= 0) require(compare(a, c) <= 0);
    }
  }
}

int sign(std::strong_ordering order) { return order < 0 ? -1 : (order > 0 ? 1 : 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::array<std::string, 3> texts;
  for (std::string& text : texts) {
    const std::size_t end = rest.find('\n');
    text = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }

  std::array<std::optional<std::string>, 3> addon_versions;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    require(!qm::addon_scanner::version_segments(texts[i]).empty());
    // A blank version and an absent one are the same: the oldest of all.
    if (!texts[i].empty()) addon_versions[i] = texts[i];
  }
  require_order(addon_versions, qm::addon_scanner::compare_addon_versions);

  std::vector<qm::SemanticVersion> semantic;
  for (const std::string& text : texts) {
    const auto version = qm::parse_semantic_version(text);
    if (!version) continue;
    require(qm::to_string(*version) == text);
    semantic.push_back(*version);
  }
  // Fewer than three that read: the first ones again in the free places.
  if (!semantic.empty()) {
    const auto pick = [&semantic](std::size_t i) { return semantic[i % semantic.size()]; };
    require_order(
        std::array{pick(0), pick(1), pick(2)},
        [](const qm::SemanticVersion& a, const qm::SemanticVersion& b) { return sign(qm::compare_versions(a, b)); });
  }
  return 0;
}
