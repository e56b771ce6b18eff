#pragma once
// A configuration preset for an add-on's saved variables; its payload is carried as parsed.
#include "json/record.hpp"
#include "json/value.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace qm {

inline constexpr std::string_view kDefaultEnforcement = "optional";

struct PresetDefinition {
  std::string id;
  std::string target;
  std::string kind;
  std::string version;
  // "mandatory" or "optional".
  std::string enforcement{kDefaultEnforcement};
  std::optional<std::string> description;
  std::optional<std::string> notes;
  std::string tier;
  json::Value payload;

  friend bool operator==(const PresetDefinition&, const PresetDefinition&) = default;
};

template <>
struct json::Layout<PresetDefinition> {
  static constexpr std::string_view name = "PresetDefinition";
  static constexpr auto fields = std::tuple{
      json::field("id", &PresetDefinition::id),
      json::field("target", &PresetDefinition::target),
      json::field("kind", &PresetDefinition::kind),
      json::field("version", &PresetDefinition::version),
      json::field("enforcement", &PresetDefinition::enforcement),
      json::field("description", &PresetDefinition::description, json::omit_absent),
      json::field("notes", &PresetDefinition::notes, json::omit_absent),
      json::field("tier", &PresetDefinition::tier, json::omit_empty),
      json::field("payload", &PresetDefinition::payload),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<PresetDefinition>;

}  // namespace qm
