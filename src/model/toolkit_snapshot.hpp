#pragma once
// The guild's curated configuration as the web service publishes it. The same declaration reads
// the service's answer and `toolkit-cache.json`, writes the cache (pretty) and the command
// answers and signed texts (compact).
#include "json/record.hpp"
#include "model/managed_package.hpp"
#include "model/mplus_trash_saved_variable.hpp"
#include "model/preset_definition.hpp"
#include "model/required_weakaura.hpp"
#include "model/retired_item.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace qm {

inline constexpr std::string_view kDefaultChannel = "stable";
inline constexpr std::string_view kDefaultVersion = "0.1.0";

struct ToolkitSnapshot {
  std::int32_t schema_version = 2;
  std::string toolkit_id = "default";
  std::string channel{kDefaultChannel};
  std::string version{kDefaultVersion};
  std::int64_t revision = 0;
  std::string published_at;
  std::string min_app_version;
  std::vector<ManagedPackage> packages;
  std::vector<RequiredWeakAura> weakauras;
  std::vector<PresetDefinition> presets;
  std::vector<RetiredItem> retired_items;
  std::vector<MplusTrashSavedVariable> mplus_trash_saved_variables;
  // Gate key to the lowest viewer tier allowed, in ascending byte order of the keys.
  std::map<std::string, std::string> feature_gates;
  // "sha256:" and the hexadecimal digest.
  std::string signature;

  friend bool operator==(const ToolkitSnapshot&, const ToolkitSnapshot&) = default;
};

template <>
struct json::Layout<ToolkitSnapshot> {
  static constexpr std::string_view name = "ToolkitSnapshot";
  static constexpr auto fields = std::tuple{
      json::field("schemaVersion", &ToolkitSnapshot::schema_version),
      json::field("toolkitId", &ToolkitSnapshot::toolkit_id),
      json::field("channel", &ToolkitSnapshot::channel),
      json::field("version", &ToolkitSnapshot::version),
      json::field("revision", &ToolkitSnapshot::revision),
      json::field("publishedAt", &ToolkitSnapshot::published_at),
      json::field("minAppVersion", &ToolkitSnapshot::min_app_version),
      json::field("packages", &ToolkitSnapshot::packages),
      json::field("weakauras", &ToolkitSnapshot::weakauras),
      json::field("presets", &ToolkitSnapshot::presets),
      json::field("retiredItems", &ToolkitSnapshot::retired_items, json::omit_empty),
      json::field("mplusTrashSavedVariables", &ToolkitSnapshot::mplus_trash_saved_variables, json::omit_empty),
      json::field("featureGates", &ToolkitSnapshot::feature_gates, json::omit_empty),
      json::field("signature", &ToolkitSnapshot::signature),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<ToolkitSnapshot>;

}  // namespace qm
