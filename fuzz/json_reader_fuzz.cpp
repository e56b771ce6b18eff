// Feeds arbitrary bytes to the JSON reader: it must never crash, hang or read out of bounds, and
// whatever it accepts must write back to a text that reads as the same thing.
#include "json/codec.hpp"
#include "model/toolkit_snapshot.hpp"
#include "require.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto value = qm::json::parse_value(text);
  if (value.ok()) {
    const std::string compact = qm::json::encode(*value);
    const auto again = qm::json::parse_value(compact);
    require(again.ok() && *again == *value);
    require(qm::json::encode(*again) == compact);
    require(*qm::json::parse_value(qm::json::encode_pretty(*value)) == *value);
    // Typed reading out of the parsed tree must fail cleanly or agree with reading the text.
    const auto from_value = qm::json::decode_value<qm::ToolkitSnapshot>(*value);
    if (from_value.ok()) require(*qm::json::decode<qm::ToolkitSnapshot>(qm::json::encode(*from_value)) == *from_value);
  }

  const auto snapshot = qm::json::decode<qm::ToolkitSnapshot>(text);
  if (snapshot.ok()) {
    const auto again = qm::json::decode<qm::ToolkitSnapshot>(qm::json::encode_pretty(*snapshot));
    require(again.ok() && *again == *snapshot);
  }
  return 0;
}
