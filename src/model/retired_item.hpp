#pragma once
// An add-on, asset, WeakAura or configuration the guild no longer requires. The cleanup
// fingerprint is a digest of its compact form, so the form must never drift.
#include "json/record.hpp"
#include "model/install_target.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm {

struct RetiredItem {
  std::string id;
  std::string kind;
  std::string name;
  std::optional<std::string> reason;
  std::optional<std::string> replacement_id;
  std::string version;
  std::string retired_at;
  std::vector<InstallTarget> install_targets;
  std::vector<std::string> uids;
  std::string target;
  std::optional<std::string> notes;

  friend bool operator==(const RetiredItem&, const RetiredItem&) = default;
};

template <>
struct json::Layout<RetiredItem> {
  static constexpr std::string_view name = "RetiredItem";
  static constexpr auto fields = std::tuple{
      json::field("id", &RetiredItem::id),
      json::field("kind", &RetiredItem::kind),
      json::field("name", &RetiredItem::name),
      json::field("reason", &RetiredItem::reason, json::omit_absent),
      json::field("replacementId", &RetiredItem::replacement_id, json::omit_absent),
      json::field("version", &RetiredItem::version, json::omit_empty),
      json::field("retiredAt", &RetiredItem::retired_at, json::omit_empty),
      json::field("installTargets", &RetiredItem::install_targets, json::omit_empty),
      json::field("uids", &RetiredItem::uids, json::omit_empty),
      json::field("target", &RetiredItem::target, json::omit_empty),
      json::field("notes", &RetiredItem::notes, json::omit_absent),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<RetiredItem>;

}  // namespace qm
