/*
 * Turns toolkit JSON into a snapshot through one decoder, with two entry points that differ in who
 * checks the UTF-8.
 */
#include "model/toolkit_document.hpp"

#include "json/codec.hpp"
#include "json/utf8_sequences.hpp"

namespace qm {

Result<ToolkitSnapshot> decode_toolkit_snapshot(std::string_view body) { return json::decode<ToolkitSnapshot>(body); }

Result<ToolkitSnapshot> decode_toolkit_snapshot_text(std::string_view text) {
  if (!json::is_valid_utf8(text)) return Failure{std::string(json::kNotUtf8Text)};
  // The whole text passed the check above, so the decoder is told not to repeat it.
  return json::decode<ToolkitSnapshot>(text, json::Utf8Check::done_by_caller);
}

}  // namespace qm
