/*
 * Turns a toolkit text into a validated snapshot and remembers the last one accepted. A text is
 * hashed first; if digest, input kind and environment tier all match the remembered entry, its
 * shared snapshot is returned at once. Otherwise it is decoded, validated and remembered. The
 * mutex guards the one remembered entry.
 */
#include "readiness/accepted_toolkit.hpp"

#include "common/sha256_text.hpp"
#include "common/signed_out_viewer.hpp"
#include "model/auth_viewer.hpp"
#include "model/toolkit_document.hpp"
#include "readiness/toolkit_validation.hpp"

#include <mutex>
#include <optional>

namespace qm::readiness {
namespace {

struct AcceptedText {
  std::string digest;
  ToolkitInput input;
  std::string environment_tier;
  std::shared_ptr<const ToolkitSnapshot> snapshot;
};

// Held only to read or replace the entry, not while decoding, so two threads may check the same
// text at once and the later one's entry stays.
std::mutex accepted_mutex;
std::optional<AcceptedText> accepted;

std::shared_ptr<const ToolkitSnapshot> accepted_before(const std::string& digest, ToolkitInput input,
                                                       const std::string& environment_tier) {
  std::lock_guard lock(accepted_mutex);
  if (accepted && accepted->digest == digest && accepted->input == input &&
      accepted->environment_tier == environment_tier) {
    return accepted->snapshot;
  }
  return nullptr;
}

}  // namespace

CheckedToolkit check_toolkit_text(std::string_view text, ToolkitInput input) {
  CheckedToolkit checked;
  checked.digest = sha256_hex(text);
  const std::string environment_tier = viewer_tier_from_env();
  if ((checked.snapshot = accepted_before(checked.digest, input, environment_tier))) return checked;

  Result<ToolkitSnapshot> snapshot =
      input == ToolkitInput::answer_body ? decode_toolkit_snapshot(text) : decode_toolkit_snapshot_text(text);
  if (!snapshot) {
    checked.unreadable = true;
    checked.failure = snapshot.error();
    return checked;
  }
  // A rejected text returns before the entry is replaced, so last_accepted_toolkit keeps giving
  // the earlier snapshot.
  if (auto rejection = validate_toolkit_snapshot(*snapshot)) {
    checked.failure = std::move(*rejection);
    return checked;
  }
  checked.snapshot = std::make_shared<const ToolkitSnapshot>(std::move(*snapshot));
  std::lock_guard lock(accepted_mutex);
  accepted = AcceptedText{checked.digest, input, environment_tier, checked.snapshot};
  return checked;
}

std::shared_ptr<const ToolkitSnapshot> last_accepted_toolkit() {
  std::lock_guard lock(accepted_mutex);
  return accepted ? accepted->snapshot : nullptr;
}

}  // namespace qm::readiness
