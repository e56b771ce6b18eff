// The kept retired items in a real "cleanup-state.json".
#include "common/app_data_dir.hpp"
#include "install/cleanup_state.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <string>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::install::cleanup_item_key;
using qm::install::keep_cleanup_item;
using qm::install::load_cleanup_state;

// Gives each test its own app data root by pointing LOCALAPPDATA into a temporary folder. The
// constructor body runs after both members exist, so files.path() is usable there.
class CleanupState : public ::testing::Test {
protected:
  CleanupState() { env.set("LOCALAPPDATA", (files.path() / "appdata").string()); }
  fs::path state_file() const { return qm::app_data_dir() / "cleanup-state.json"; }

  test_support::TempDir files;
  test_support::ScopedEnv env;
};

// Kind and id are trimmed and lowercased, so "Addon " with "  My-ADDON " gives addon:my-addon.
// Aliases fold into one kind ("preset" into config, "wa" into weakaura), and an empty or unknown
// kind such as "library" falls back to addon.
TEST(CleanupItemKey, NormalisesTheKindAndTheId) {
  const struct {
    const char* kind;
    const char* id;
    const char* key;
  } cases[] = {{"Addon ", "  My-ADDON ", "addon:my-addon"}, {"preset", "P", "config:p"}, {"CONFIG", "c", "config:c"},
               {"wa", "W", "weakaura:w"},                 {" WeakAura", "w", "weakaura:w"}, {"asset", "A", "asset:a"},
               {"", "x", "addon:x"},                      {"library", "x", "addon:x"}};
  for (const auto& c : cases) EXPECT_EQ(cleanup_item_key(c.kind, c.id), c.key) << c.kind;
}

TEST_F(CleanupState, KeepingWritesTheWholeStateSorted) {
  EXPECT_EQ(load_cleanup_state().kept.size(), 0u);
  ASSERT_EQ(keep_cleanup_item("addon", "Zeta", " f1 "), std::nullopt);
  ASSERT_EQ(keep_cleanup_item("wa", "Alpha", "f2"), std::nullopt);
  // "Addon"/"zeta" makes the same key as the first call, so f3 replaces f1 and two entries remain,
  // not three.
  ASSERT_EQ(keep_cleanup_item("Addon", "zeta", "f3"), std::nullopt);
  // The comparison is byte for byte, including the indent and the absent final newline. Whole keys
  // are sorted, which puts addon:zeta before weakaura:alpha.
  EXPECT_EQ(test_support::read_file(state_file()),
            "{\n  \"kept\": {\n    \"addon:zeta\": \"f3\",\n    \"weakaura:alpha\": \"f2\"\n  }\n}");
  EXPECT_EQ(load_cleanup_state().kept, (std::map<std::string, std::string>{{"addon:zeta", "f3"}, {"weakaura:alpha", "f2"}}));
}

TEST_F(CleanupState, RefusesBlankIdsAndFingerprints) {
  EXPECT_EQ(keep_cleanup_item("addon", " ", "f"), "Cleanup item id and fingerprint are required.");
  EXPECT_EQ(keep_cleanup_item("addon", "x", "\t"), "Cleanup item id and fingerprint are required.");
  // The refusal has to come before any write, so not even an empty state file appears.
  EXPECT_FALSE(fs::exists(state_file()));
}

TEST_F(CleanupState, AnUnreadableStateReadsEmptyAndIsReplacedByTheNextKeep) {
  // In turn: no JSON at all, "kept" as an array, "kept" given twice, and "kept" absent.
  for (const char* text : {"not json", R"({"kept":["a"]})", R"({"kept":{"a":"1"},"kept":{}})", R"({"other":1})"}) {
    files.write("appdata/Quillmarrow/cleanup-state.json", text);
    EXPECT_TRUE(load_cleanup_state().kept.empty()) << text;
  }
  // The file still holds the loop's last text, so this keep starts from an unusable state.
  ASSERT_EQ(keep_cleanup_item("asset", "Icons", "f"), std::nullopt);
  EXPECT_EQ(load_cleanup_state().kept, (std::map<std::string, std::string>{{"asset:icons", "f"}}));
}

TEST_F(CleanupState, AFolderThatCannotBeMadeFailsTheKeep) {
  // A regular file now sits at the path LOCALAPPDATA names, so no directory can be created below
  // it.
  files.write("appdata", "a file where the folder belongs");
  const auto error = keep_cleanup_item("addon", "x", "f");
  ASSERT_TRUE(error.has_value());
  EXPECT_THAT(*error, ::testing::HasSubstr("(os error"));
}

}  // namespace
}  // namespace install_tests
