// Feeds arbitrary bytes to the applicant snapshot decoder, once as the whole clipboard text and
// once as the JSON inside a well-formed envelope: it must never crash, hang or read out of
// bounds, and a snapshot it accepts must write out as JSON that reads back as the same record.
#include "json/codec.hpp"
#include "require.hpp"
#include "scout/snapshot_decoding.hpp"
#include "scout/snapshot_records.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using fuzz::require;

std::string base64(std::string_view bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 3; ++i)
      group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    for (std::size_t i = 0; i < 4; ++i) out += i <= count ? alphabet[(group >> (18 - 6 * i)) & 63] : '=';
  }
  return out;
}

void check(std::string_view text) {
  const auto snapshot = qm::scout::decode_scout_snapshot(text);
  if (!snapshot) {
    require(!snapshot.error().empty());
    return;
  }
  const auto written = qm::json::parse_value(qm::json::encode(*snapshot));
  require(written.ok());
  require(qm::scout::scout_snapshot_from_json(*written) == *snapshot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  check("ZAZUV1:" + base64(bytes));
  return 0;
}
