#pragma once
// A retired item found on disk, offered for keeping or removal.
#include "json/record.hpp"
#include "model/retired_item.hpp"

#include <string>
#include <tuple>

namespace qm {

struct CleanupSuggestion {
  RetiredItem item;
  // SHA-256 of the item's compact form; what `cleanup-state.json` records for a kept item.
  std::string fingerprint;
  bool installed = false;
  bool can_remove = false;
  std::string details;

  friend bool operator==(const CleanupSuggestion&, const CleanupSuggestion&) = default;
};

template <>
struct json::Layout<CleanupSuggestion> {
  static constexpr std::string_view name = "CleanupSuggestion";
  static constexpr auto fields = std::tuple{
      json::field("item", &CleanupSuggestion::item),
      json::field("fingerprint", &CleanupSuggestion::fingerprint),
      json::field("installed", &CleanupSuggestion::installed),
      json::field("canRemove", &CleanupSuggestion::can_remove),
      json::field("details", &CleanupSuggestion::details),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<CleanupSuggestion>;

}  // namespace qm
