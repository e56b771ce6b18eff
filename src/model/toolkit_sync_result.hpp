#pragma once
// The answer of `sync_toolkit`, and what every toolkit fetch hands back.
#include "json/record.hpp"
#include "model/toolkit_snapshot.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm {

struct ToolkitSyncResult {
  std::optional<ToolkitSnapshot> toolkit;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  // Where the snapshot came from.
  std::optional<std::string> source;
  std::optional<std::string> synced_at;
  // The snapshot was taken from `toolkit-cache.json`.
  bool from_cache = false;

  friend bool operator==(const ToolkitSyncResult&, const ToolkitSyncResult&) = default;
};

template <>
struct json::Layout<ToolkitSyncResult> {
  static constexpr std::string_view name = "ToolkitSyncResult";
  static constexpr auto fields = std::tuple{
      json::field("toolkit", &ToolkitSyncResult::toolkit),    json::field("errors", &ToolkitSyncResult::errors),
      json::field("warnings", &ToolkitSyncResult::warnings),  json::field("source", &ToolkitSyncResult::source),
      json::field("syncedAt", &ToolkitSyncResult::synced_at), json::field("fromCache", &ToolkitSyncResult::from_cache),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<ToolkitSyncResult>;

}  // namespace qm
