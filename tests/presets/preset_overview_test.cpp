/*
 * Feeds hand-built preset definitions and recorded decisions to list_preset_items and checks which
 * list each preset lands in and how the rows look as JSON. The first test compares offered
 * versions with recorded ones. The second pins the start and end of the encoded overview, so key
 * order and explicit nulls count as part of the result.
 */
#include "presets/preset_overview.hpp"

#include "json/codec.hpp"
#include "preset_fixture.hpp"

namespace presets_tests {
namespace {

using qm::presets::list_preset_items;

TEST(PresetOverview, EachPresetLandsInOneListByItsRecordedVersion) {
  // The records are set against the versions offered below: "updated" was accepted at 1 and is
  // offered at 2, so it is pending as an update. "skipped" was declined at 3 and is still at 3, so
  // it stays declined, while "returned" was declined at 1 and counts as new at 2. "both" sits in
  // both maps, and the acceptance wins.
  qm::presets::AcceptanceState state;
  state.accepted["current"] = {"current", "1", "2026-01-01T00:00:00+00:00", "current-b"};
  state.accepted["updated"] = {"updated", "1", "t", "b"};
  state.declined["skipped"] = {"skipped", "3", "t"};
  state.declined["returned"] = {"returned", "1", "t"};
  state.accepted["both"] = {"both", "1", "t", "b"};
  state.declined["both"] = {"both", "1", "t"};
  std::vector<qm::PresetDefinition> presets;
  for (const auto& [id, version] : std::vector<std::pair<const char*, const char*>>{
           {"current", "1"}, {"updated", "2"}, {"skipped", "3"}, {"returned", "2"}, {"fresh", "1"}, {"both", "1"}}) {
    presets.push_back(reminders_preset(id, version, R"({"reminders":[]})"));
  }
  presets[0].tier = "raider";
  const qm::presets::PresetsOverview overview = list_preset_items(presets, state);

  std::vector<std::string> pending;
  for (const auto& item : overview.pending) pending.push_back(item.id + ":" + item.state);
  EXPECT_EQ(pending, (std::vector<std::string>{"updated:update", "skipped:declined", "returned:new", "fresh:new"}));
  EXPECT_EQ(overview.pending[0].previous_version, "1");
  ASSERT_EQ(overview.accepted.size(), 2u);
  EXPECT_EQ(qm::json::encode(overview.accepted[0]),
            R"({"id":"current","target":"TimelineReminders","version":"1","enforcement":"mandatory","tier":"raider",)"
            R"("acceptedAt":"2026-01-01T00:00:00+00:00","backupId":"current-b"})");
  EXPECT_EQ(overview.accepted[1].id, "both");
  EXPECT_TRUE(overview.backups.empty());
}

TEST(PresetOverview, PendingRowsAlwaysCarryDescriptionAndPreviousVersion) {
  qm::PresetDefinition preset = reminders_preset("raid", "1", R"({"reminders":[]})");
  // An empty tier is left out of the row altogether, whereas a missing description is written as
  // null.
  preset.tier = "";
  const qm::presets::PresetsOverview overview = list_preset_items({preset}, {});
  const std::string json = qm::json::encode(overview);
  EXPECT_TRUE(
      json.starts_with(R"({"pending":[{"id":"raid","target":"TimelineReminders","kind":"reminders","version":"1",)"
                       R"("enforcement":"mandatory","description":null,"state":"new","previousVersion":null,)"
                       R"("impact":{"writeSummary":"Adds 0 QMW-owned reminders)"))
      << json;
  EXPECT_TRUE(json.ends_with(R"("conflictWindowSeconds":6.0}}],"accepted":[],"backups":[]})")) << json;
}

}  // namespace
}  // namespace presets_tests
