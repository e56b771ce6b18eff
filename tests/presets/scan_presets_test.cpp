/*
 * Runs a whole readiness scan against a served toolkit and reads back the preset list it generates
 * in the game folder. Two presets are signed, served and saved as accepted before the scan,
 * because the scan draws on both the toolkit and the saved state. A viewer of tier "member" must
 * then find only the preset within reach.
 */
#include "preset_fixture.hpp"
#include "presets/acceptance_state.hpp"
#include "readiness/readiness_scan.hpp"
#include "readiness/toolkit_fixture.hpp"

#include <gmock/gmock.h>

namespace presets_tests {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The scan refreshes the in-game preset list of the game folder it found.
class ScanWritesPresets : public readiness_tests::ToolkitTest {
 protected:
  qm::AppState state;
};

TEST_F(ScanWritesPresets, ListsTheAcceptedPresetsTheViewerReaches) {
  qm::ToolkitSnapshot snapshot = fake_service::sample_toolkit();
  qm::PresetDefinition raid = reminders_preset("raid", "1", R"({"reminders":[]})");
  qm::PresetDefinition officers = reminders_preset("officers", "1", R"({"reminders":[]})");
  officers.tier = "officer";
  snapshot.presets = {raid, officers};
  // Signing comes after the last change to the presets, since the signature has to match the
  // snapshot's contents.
  fake_service::sign_toolkit(snapshot);
  toolkit.set_toolkit(snapshot);
  qm::presets::AcceptanceState accepted;
  accepted.accepted["raid"] = {"raid", "1", "t", "b"};
  // Both presets are accepted, so acceptance cannot be what keeps "officers" out of the list; its
  // officer tier is.
  accepted.accepted["officers"] = {"officers", "1", "t", "b"};
  ASSERT_TRUE(qm::presets::save_presets_state(accepted).ok());
  const std::filesystem::path retail = home.path() / "wow" / "_retail_";
  std::filesystem::create_directories(retail / "Interface" / "AddOns");

  const qm::ScanResult result =
      qm::readiness::run_scan(qm::wow_path::GameFolder::named_by(retail.string()), state, viewer_of("member")).result;
  ASSERT_TRUE(result.toolkit);
  const std::string text = test_support::read_file(retail / "Interface/AddOns/Quillmarrow/GeneratedPresets.lua");
  EXPECT_THAT(text, HasSubstr("      id = \"raid\",\n"));
  EXPECT_THAT(text, Not(HasSubstr("officers")));
  EXPECT_THAT(text, HasSubstr("  toolkitVersion = \"" + snapshot.version + "\",\n"));
}

}  // namespace
}  // namespace presets_tests
