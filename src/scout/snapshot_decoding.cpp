/*
 * Unwraps a copied snapshot line stage by stage: prefix, Base64, JSON, then the session id. Each
 * stage works on the output of the one before and fails with its own text. Only a document that
 * passes them all reaches the lenient record reader.
 */
#include "scout/snapshot_decoding.hpp"

#include "common/text/text.hpp"
#include "json/value.hpp"
#include "scout/base64_decode.hpp"
#include "scout/snapshot_records.hpp"

#include <array>

namespace qm::scout {

namespace {

constexpr std::array<std::string_view, 2> SNAPSHOT_PREFIXES{"ZAZUV1:", "RID2:"};

}  // namespace

Result<ScoutSnapshot> decode_scout_snapshot(std::string_view text) {
  std::string_view rest = trim(text);
  bool has_prefix = false;
  for (const std::string_view prefix : SNAPSHOT_PREFIXES) {
    if (rest.starts_with(prefix)) {
      rest.remove_prefix(prefix.size());
      has_prefix = true;
      break;
    }
  }
  if (!has_prefix) return Failure{"Snapshot is missing the ZAZUV1: prefix."};
  // Allows blanks between the prefix and the data.
  rest = trim(rest);

  Result<std::string> bytes = decode_base64(rest, Base64Padding::canonical);
  // Accepts data without its "=" padding: "e30=" and "e30" both give "{}". If both attempts fail,
  // the reason reported is that of the second.
  if (!bytes) bytes = decode_base64(rest, Base64Padding::none);
  if (!bytes) return Failure{"Snapshot is not valid base64: " + bytes.error()};

  Result<json::Value> document = json::parse_value(*bytes);
  if (!document) return Failure{"Snapshot is not valid JSON: " + document.error()};
  // The object test comes before the lookup, so an array or a number at the top ends in the same
  // failure as a missing id.
  const json::Value* session_id = document->get_if<json::Object>() ? document->find("sessionId") : nullptr;
  if (!session_id || !session_id->get_if<std::string>()) return Failure{"Snapshot missing sessionId."};
  return scout_snapshot_from_json(*document);
}

}  // namespace qm::scout
