/*
 * Builds toolkit snapshots in memory and signs each after its last field is set. sample_toolkit
 * fills one fixed snapshot by hand, with packages made by a helper and then adjusted by their
 * position in the list. large_toolkit takes that snapshot, swaps its packages and WeakAuras for
 * generated ones and signs again. The signature is a digest of the content as it stands, so code
 * that edits a snapshot later, as serve_sample_packages does with addresses and hashes, calls
 * sign_toolkit once more.
 */
#include "fake-service/sample_toolkit.hpp"

#include "readiness/toolkit_signature.hpp"

#include <string>

namespace fake_service {
namespace {

qm::InstallTarget addon_target(std::string folder) {
  qm::InstallTarget target;
  target.type = "addon";
  // Copied before the move below; in the other order the path would get a moved-from string.
  target.path = folder;
  target.addon_folder = std::move(folder);
  return target;
}

// Sets defaults that callers override: version 1.0.0, one add-on folder named after the id, and
// allow_unpinned, as no hash is set here. The id is copied because the install target needs it
// again.
qm::ManagedPackage package(std::string id, std::string name, std::string source_type, std::string url, bool required,
                           std::string tier = "") {
  qm::ManagedPackage package;
  package.id = id;
  package.name = std::move(name);
  package.source.type = std::move(source_type);
  package.source.url = std::move(url);
  package.source.allow_unpinned = true;
  package.version = "1.0.0";
  package.required = required;
  package.install_targets = {addon_target(id)};
  package.tier = std::move(tier);
  return package;
}

}  // namespace

void sign_toolkit(qm::ToolkitSnapshot& snapshot) {
  snapshot.signature =
      qm::readiness::sha256_signature(qm::readiness::signed_text(snapshot, qm::readiness::SignedForm::full));
}

qm::ToolkitSnapshot sample_toolkit() {
  qm::ToolkitSnapshot snapshot;
  snapshot.toolkit_id = "sample-guild";
  snapshot.channel = "stable";
  snapshot.version = "2026.12.1";
  snapshot.revision = 7;
  snapshot.published_at = "2026-12-01T18:00:00+00:00";
  snapshot.min_app_version = "0.3.0";

  // The companion departs from the helper's defaults: it has its own version and may not be
  // unpinned.
  qm::ManagedPackage companion =
      package("Quillmarrow", "Quillmarrow Companion", "bundledAddon", "resources/AddOns/Quillmarrow", true);
  companion.source.allow_unpinned = false;
  companion.version = "0.3.5";
  companion.kind = "addon";
  snapshot.packages = {
      companion,
      package("QuillmarrowRaid", "Quillmarrow Raid Tools", "serverHosted",
              "https://quillmarrow.example/v1/addons/QuillmarrowRaid.zip", true),
      package("RaidTimers", "Raid Timers", "githubReleaseAsset", "https://github.com/sample-guild/RaidTimers", true),
      package("NoteBoard", "Note Board", "githubBranch", "https://github.com/sample-guild/NoteBoard/tree/main", false),
      package("PullPlanner", "Pull Planner", "githubRepository", "https://github.com/sample-guild/PullPlanner", false,
              "member"),
      package("BossMods", "Boss Mods", "curseforgeFile", "https://www.curseforge.com/wow/addons/boss-mods", true),
      package("ClassColours", "Class Colours", "directZip", "https://downloads.example.org/ClassColours.zip", false),
      package("RaidIcons", "Raid Icons", "static", "https://downloads.example.org/RaidIcons.zip", false, "raider"),
      package("LootNotes", "Loot Notes", "directFile", "https://downloads.example.org/LootNotes.lua", false, "officer"),
  };
  // The indexes count from the companion at 0, so 2 is RaidTimers, 5 BossMods and 7 RaidIcons. A
  // package inserted before them would send these settings to the wrong entries.
  snapshot.packages[2].source.release_asset = "RaidTimers.zip";
  snapshot.packages[5].source.project_id = "123456";
  // host_curseforge_package splits this number by 1000 for the CDN path: 7654321 gives
  // /files/7654/321/.
  snapshot.packages[5].source.file_id = "7654321";
  snapshot.packages[7].kind = "asset";
  // Replaces the add-on folder the helper set. The icons type makes direct_payload pack icon files
  // instead of an add-on.
  snapshot.packages[7].install_targets = {{"icons", "Interface/ICONS", std::nullopt, std::nullopt, {}, false}};

  qm::RequiredWeakAura interrupts;
  interrupts.id = "interrupt-rotation";
  interrupts.name = "Interrupt Rotation";
  interrupts.version = "12";
  interrupts.required = true;
  interrupts.category = "core";
  interrupts.import_string = "!WA:2!sampleInterruptRotation";
  interrupts.uids = {"uidInterrupt1"};
  qm::RequiredWeakAura food;
  food.id = "food-check";
  food.name = "Food Check";
  food.version = "3";
  food.category = "QoL";
  food.tier = "member";
  food.import_string = "!WA:2!sampleFoodCheck";
  food.notes = "Shows who still needs food before the pull.";
  snapshot.weakauras = {interrupts, food};

  qm::PresetDefinition reminders;
  reminders.id = "council-reminders";
  reminders.target = "TimelineReminders";
  reminders.kind = "reminders";
  reminders.version = "1";
  reminders.enforcement = "optional";
  reminders.description = "Cooldown reminders for the council fight.";
  // The slot also sets the time: slot 1 triggers at 30, slot 2 at 60. The cue's entries join load,
  // trigger and display in the reminder's body, and an empty cue adds none.
  const auto reminder = [](int slot, const char* text, qm::json::Object cue) {
    qm::json::Object body{{"load", qm::json::Object{}},
                          {"trigger", qm::json::Object{{"time", 30 * slot}}},
                          {"display", qm::json::Object{{"text", text}}}};
    body.merge(cue);
    return qm::json::Object{{"encounterID", 2902}, {"difficulty", 16}, {"slot", slot}, {"reminder", std::move(body)}};
  };
  reminders.payload = qm::json::Object{
      {"reminders", qm::json::Array{reminder(1, "Raid cooldown", {}),
                                    reminder(2, "Soak", {{"sound", qm::json::Object{{"enabled", true}}}})}},
      {"conflictWindowSeconds", 5}};
  snapshot.presets = {reminders};

  qm::RetiredItem old_timers;
  old_timers.id = "OldTimers";
  old_timers.kind = "addon";
  old_timers.name = "Old Timers";
  old_timers.reason = "Replaced by Raid Timers.";
  old_timers.replacement_id = "RaidTimers";
  old_timers.retired_at = "2026-11-20T00:00:00+00:00";
  old_timers.install_targets = {addon_target("OldTimers")};
  snapshot.retired_items = {old_timers};

  qm::MplusTrashSavedVariable trash;
  trash.id = "mplus-trash";
  trash.file_name = "MplusTrash.lua";
  trash.version = "1";
  trash.content = "MplusTrashDB = {}\n";
  snapshot.mplus_trash_saved_variables = {trash};

  // Agrees with the sign-in page, where a pug finds the guild tools locked and a member gets the
  // boss tools.
  snapshot.feature_gates = {{"boss-tools", "member"}, {"raid-signups", "member"}};
  sign_toolkit(snapshot);
  return snapshot;
}

// Presets, retired items, the trash file and the feature gates stay those of the sample. A count
// of zero leaves its list empty.
qm::ToolkitSnapshot large_toolkit(std::size_t packages, std::size_t weakauras, std::size_t import_bytes) {
  qm::ToolkitSnapshot snapshot = sample_toolkit();
  snapshot.packages.clear();
  for (std::size_t index = 0; index < packages; ++index) {
    const std::string id = "GuildAddon" + std::to_string(index);
    // One package in three is required, starting at index 0: of seven, these are 0, 3 and 6.
    snapshot.packages.push_back(package(id, "Guild Addon " + std::to_string(index), "githubRepository",
                                        "https://github.com/sample-guild/" + id, index % 3 == 0));
  }
  snapshot.weakauras.clear();
  for (std::size_t index = 0; index < weakauras; ++index) {
    qm::RequiredWeakAura weakaura;
    weakaura.id = "weakaura-" + std::to_string(index);
    weakaura.name = "WeakAura " + std::to_string(index);
    weakaura.version = "1";
    weakaura.required = index % 2 == 0;
    // import_bytes counts the letters after the six-character prefix, so 1000 gives a string of
    // 1006. The letter follows the index from A to Z and starts over at 26.
    weakaura.import_string = "!WA:2!" + std::string(import_bytes, static_cast<char>('A' + index % 26));
    snapshot.weakauras.push_back(std::move(weakaura));
  }
  // The signature taken over from the sample was made for the lists replaced above.
  sign_toolkit(snapshot);
  return snapshot;
}

}  // namespace fake_service
