#pragma once
// The retired items the user chose to keep, in "cleanup-state.json" of the application data
// folder: item key to the fingerprint the item had when kept.
#include "base/result.hpp"
#include "common/files/state_file.hpp"
#include "json/record.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace qm::install {

struct CleanupState {
  std::map<std::string, std::string> kept;

  friend bool operator==(const CleanupState&, const CleanupState&) = default;
};

// "weakaura" ("weakaura", "wa"), "asset", "config" ("config", "preset") or "addon" (anything
// else), read from the kind trimmed and ASCII lower-cased.
std::string normalize_cleanup_kind(std::string_view kind);

// "{cleanup kind}:{id trimmed, ASCII lower-cased}".
std::string cleanup_item_key(std::string_view kind, std::string_view id);

// The kept items; an empty state when the file is missing, unreadable or not such a document.
CleanupState load_cleanup_state();

// Records the item as kept with its trimmed fingerprint and rewrites the file (one that cannot be
// read is kept aside first, which the notice says); "Cleanup item id and fingerprint are
// required." when either is blank, else the system's error text on failure.
Result<StateFileWrite> keep_cleanup_item(std::string_view kind, std::string_view id, std::string_view fingerprint);

}  // namespace qm::install

template <>
struct qm::json::Layout<qm::install::CleanupState> {
  static constexpr std::string_view name = "CleanupState";
  static constexpr auto fields = std::tuple{
      json::field("kept", &qm::install::CleanupState::kept),
  };
};
