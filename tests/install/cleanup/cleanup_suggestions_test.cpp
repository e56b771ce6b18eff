// Which retired items a scan offers for cleanup, over a real temporary game folder.
#include "install/cleanup/cleanup_suggestions.hpp"

#include "install/cleanup/cleanup_state.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::AddonTocInfo;
using qm::InstallTarget;
using qm::RetiredItem;
using qm::install::scan_cleanup_suggestions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The name is built from the id before the id is moved away; the other way round it would be made
// from a moved-from string.
RetiredItem retired(std::string id, std::string kind, std::vector<InstallTarget> targets = {}) {
  RetiredItem item;
  item.name = id + " name";
  item.id = std::move(id);
  item.kind = std::move(kind);
  item.install_targets = std::move(targets);
  return item;
}

// Without a folder, the add-on's folder has to come from the path.
InstallTarget addon_target(std::string path, std::optional<std::string> folder = std::nullopt) {
  return {"addon", std::move(path), std::move(folder), std::nullopt, {}, false};
}

AddonTocInfo installed(std::string folder, std::optional<std::string> version) {
  AddonTocInfo info;
  info.folderName = std::move(folder);
  info.version = std::move(version);
  return info;
}

// Kept items live in a state file below the temporary folder, so a test starts with nothing kept.
// The game folder is not created here; tests that need files in it write them.
class CleanupSuggestions : public ::testing::Test {
 protected:
  CleanupSuggestions() { env.set("LOCALAPPDATA", (files.path() / "appdata").string()); }
  fs::path retail() const { return files.path() / "wow/_retail_"; }

  test_support::TempDir files;
  test_support::ScopedEnv env;
};

// The quotation marks and the newline in the name bring JSON escapes into the hashed text. The
// digest is pinned because kept items are stored by fingerprint: if the hashed form changed, items
// that users chose to keep would be offered again.
TEST(RetiredItemFingerprint, HashesTheCompactFormWithMinimalEscapes) {
  RetiredItem item = retired("Old", "addon", {addon_target("", "OldTools")});
  item.name = "Old \"Tools\"\n";
  EXPECT_EQ(qm::install::retired_item_fingerprint(item),
            "b9a0906579ceae5ba725d89dde5add3b195e0a79e7d669386748ab5127c0bce9");
}

TEST(CleanupSuggestionDetails, JoinsTheFoundTextsReasonAndReplacement) {
  RetiredItem item = retired("x", "addon");
  // With nothing found, the "Detected" sentence is left out altogether.
  EXPECT_EQ(qm::install::cleanup_suggestion_details(item, {}), "No longer required by the current toolkit.");
  item.reason = "   ";
  // The blank reason is dropped, while the replacement id is printed untrimmed, which gives the
  // two spaces after "Replacement:" and the one before the full stop. Further down, a reason with
  // text is trimmed and a blank replacement is dropped.
  item.replacement_id = " NewTools ";
  EXPECT_EQ(qm::install::cleanup_suggestion_details(item, {"A installed (1)", "B installed (unknown)"}),
            "Detected A installed (1), B installed (unknown). No longer required by the current toolkit. "
            "Replacement:  NewTools .");
  item.reason = " Merged into the raid pack. ";
  item.replacement_id = "  ";
  EXPECT_EQ(qm::install::cleanup_suggestion_details(item, {}),
            "No longer required by the current toolkit. Merged into the raid pack.");
}

TEST_F(CleanupSuggestions, FindsRetiredAddonsByFolderInAnyCase) {
  // Both targets of "Old" lead to the folder OldTools, one by a padded folder name and one by its
  // path, and it is reported once. "Gone" is not installed. "NoTargets" has no targets, so it is
  // looked up by its id as the folder name.
  const std::vector<RetiredItem> items{
      retired("Old", "Addon ", {addon_target("", " OldTools "), addon_target("OldTools")}),
      retired("Gone", "addon"),
      retired("NoTargets", "addon"),
  };
  // No game folder is passed: add-ons are matched against the installed list alone, ignoring case.
  const auto suggestions = scan_cleanup_suggestions(
      items, {installed("oldtools", std::nullopt), installed("NoTargets", "2.1")}, std::nullopt);
  ASSERT_THAT(suggestions, SizeIs(2));
  // The item comes back as it was served, with the kind still "Addon ", so its fingerprint agrees
  // with one taken from the original.
  EXPECT_EQ(suggestions[0].item, items[0]);
  EXPECT_EQ(suggestions[0].fingerprint, qm::install::retired_item_fingerprint(items[0]));
  EXPECT_TRUE(suggestions[0].installed);
  EXPECT_TRUE(suggestions[0].can_remove);
  // The text uses the target's spelling, OldTools, not the installed "oldtools", and a missing
  // version reads "unknown".
  EXPECT_EQ(suggestions[0].details,
            "Detected OldTools installed (unknown). No longer required by the current toolkit.");
  EXPECT_EQ(suggestions[1].details, "Detected NoTargets installed (2.1). No longer required by the current toolkit.");
}

TEST_F(CleanupSuggestions, AKeptItemReturnsOnceItChanges) {
  RetiredItem item = retired("Old", "addon");
  // The padded kind and id reduce to the same key as the item's own, so this keep hides it.
  ASSERT_TRUE(qm::install::keep_cleanup_item(" ADDON", " old ", qm::install::retired_item_fingerprint(item)).ok());
  EXPECT_THAT(scan_cleanup_suggestions({item}, {installed("Old", "1")}, std::nullopt), IsEmpty());
  // The new target names the folder that the id already led to, so detection is unchanged. The
  // fingerprint differs, though, and the stored one no longer hides the item.
  item.install_targets.push_back(addon_target("Old"));
  EXPECT_THAT(scan_cleanup_suggestions({item}, {installed("Old", "1")}, std::nullopt), SizeIs(1));
}

TEST_F(CleanupSuggestions, AssetsListTheFilesFoundAndWhetherRemovalCanReachThem) {
  files.write("wow/_retail_/Interface/icons/a.blp", "");
  // One expected file exists and one does not: the first is enough for a suggestion, and only it
  // is listed.
  const InstallTarget icons{"icons", "", std::nullopt, std::nullopt, {"a.blp", "missing.blp"}, false};
  const InstallTarget unlisted{"icons", "", std::nullopt, std::nullopt, {}, false};
  const std::vector<RetiredItem> items{retired("Icons", "asset", {icons}),
                                       retired("Mixed", "asset", {unlisted, icons})};

  const auto suggestions = scan_cleanup_suggestions(items, {}, retail());
  ASSERT_THAT(suggestions, SizeIs(2));
  EXPECT_EQ(suggestions[0].details, "Detected Interface/icons/a.blp. No longer required by the current toolkit.");
  EXPECT_TRUE(suggestions[0].can_remove);
  // "Mixed" is still suggested, since its second target found a file. Its first target lists no
  // files, and one such target is enough to rule out removal of the item.
  EXPECT_FALSE(suggestions[1].can_remove);
  // Without a game folder there is nowhere to look for asset files, so neither item is offered.
  EXPECT_THAT(scan_cleanup_suggestions(items, {}, std::nullopt), IsEmpty());
}

// An add-on folder "W" is listed as installed and Config.wtf exists, so the empty result comes
// from the kinds and not from a lack of matches. "wa" and "preset" are treated like weakaura and
// config.
TEST_F(CleanupSuggestions, WeakaurasAndConfigsAreNeverSuggested) {
  files.write("wow/_retail_/WTF/Config.wtf", "");
  const InstallTarget config{"config", "WTF/Config.wtf", std::nullopt, std::nullopt, {}, false};
  const auto suggestions =
      scan_cleanup_suggestions({retired("W", "wa"), retired("P", "preset", {config}), retired("C", "config", {config})},
                               {installed("W", "1")}, retail());
  EXPECT_THAT(suggestions, IsEmpty());
}

}  // namespace
}  // namespace install_tests
