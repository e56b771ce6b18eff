/*
 * Builds JSON values, reminder entries and whole presets from short texts, so a test states only
 * what matters to it.
 */
#pragma once
// Presets and payloads for the tests, written as the server sends them.
#include "json/value.hpp"
#include "model/preset_definition.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace presets_tests {

// A text that does not parse fails the test but still returns a default value, so the caller never
// reads an absent result.
inline qm::json::Value json_of(std::string_view text) {
  qm::Result<qm::json::Value> value = qm::json::parse_value(text);
  EXPECT_TRUE(value) << value.error() << " in " << text;
  return value ? *value : qm::json::Value();
}

// A complete reminder entry of the TimelineReminders payload.
inline std::string reminder_entry(int encounter, int slot, std::string_view extra = "") {
  // The extra text goes in unchanged between two fields, so it has to begin with a comma, as in
  // ,"profile":"x".
  return R"({"encounterID":)" + std::to_string(encounter) + R"(,"difficulty":16,"slot":)" + std::to_string(slot) +
         std::string(extra) + R"(,"reminder":{"load":{},"trigger":{"time":30},"display":{"text":"Soak"}}})";
}

// The payload is given as JSON text and goes through json_of, so a typing error in it fails the
// test.
inline qm::PresetDefinition reminders_preset(std::string id, std::string version, std::string payload_json) {
  qm::PresetDefinition preset;
  preset.id = std::move(id);
  preset.target = "TimelineReminders";
  preset.kind = "reminders";
  preset.version = std::move(version);
  preset.enforcement = "mandatory";
  preset.payload = json_of(payload_json);
  return preset;
}

}  // namespace presets_tests
