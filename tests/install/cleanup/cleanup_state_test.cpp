// The kept retired items in a real "cleanup-state.json".
#include "install/cleanup/cleanup_state.hpp"

#include "common/app_data_dir.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::install::cleanup_item_key;
using qm::install::keep_cleanup_item;
using qm::install::load_cleanup_state;

// LOCALAPPDATA points into the temporary folder, so loads and keeps work on a private state file.
// The appdata folder is not made beforehand: a first keep has to create it, and a load before that
// has to cope without it.
class CleanupState : public ::testing::Test {
 protected:
  CleanupState() { env.set("LOCALAPPDATA", (files.path() / "appdata").string()); }
  fs::path state_file() const { return qm::app_data_dir() / "cleanup-state.json"; }

  test_support::TempDir files;
  test_support::ScopedEnv env;
};

// Kind and id are trimmed and put in lower case, then joined by a colon: "Addon " with "  My-ADDON
// " gives "addon:my-addon". The kinds "preset" and "wa" are other names for config and weakaura,
// and a blank or unknown kind counts as addon.
TEST(CleanupItemKey, NormalisesTheKindAndTheId) {
  const struct {
    const char* kind;
    const char* id;
    const char* key;
  } cases[] = {{"Addon ", "  My-ADDON ", "addon:my-addon"},
               {"preset", "P", "config:p"},
               {"CONFIG", "c", "config:c"},
               {"wa", "W", "weakaura:w"},
               {" WeakAura", "w", "weakaura:w"},
               {"asset", "A", "asset:a"},
               {"", "x", "addon:x"},
               {"library", "x", "addon:x"}};
  for (const auto& c : cases) EXPECT_EQ(cleanup_item_key(c.kind, c.id), c.key) << c.kind;
}

TEST_F(CleanupState, KeepingWritesTheWholeStateSorted) {
  EXPECT_EQ(load_cleanup_state().kept.size(), 0u);
  // The third entry has the same key as the first, "addon:zeta", so its fingerprint f3 replaces f1
  // and two entries remain.
  for (const auto& [kind, id, fingerprint] :
       {std::tuple{"addon", "Zeta", " f1 "}, std::tuple{"wa", "Alpha", "f2"}, std::tuple{"Addon", "zeta", "f3"}}) {
    const qm::Result<qm::StateFileWrite> kept = keep_cleanup_item(kind, id, fingerprint);
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept->notice, std::nullopt);
  }
  // Pins the exact bytes: keys in sorted order, two-space indents and no newline at the end.
  EXPECT_EQ(test_support::read_file(state_file()),
            "{\n  \"kept\": {\n    \"addon:zeta\": \"f3\",\n    \"weakaura:alpha\": \"f2\"\n  }\n}");
  EXPECT_EQ(load_cleanup_state().kept,
            (std::map<std::string, std::string>{{"addon:zeta", "f3"}, {"weakaura:alpha", "f2"}}));
}

TEST_F(CleanupState, RefusesBlankIdsAndFingerprints) {
  EXPECT_EQ(keep_cleanup_item("addon", " ", "f").error(), "Cleanup item id and fingerprint are required.");
  EXPECT_EQ(keep_cleanup_item("addon", "x", "\t").error(), "Cleanup item id and fingerprint are required.");
  // The refusal comes before any write, so no state file appears.
  EXPECT_FALSE(fs::exists(state_file()));
}

TEST_F(CleanupState, AnUnreadableStateReadsEmptyAndIsKeptAsideByTheNextKeep) {
  // A "kept" of the wrong type and a repeated "kept" key are as unreadable as broken JSON. An
  // object without "kept" is readable and simply holds no items, so it is not set aside.
  const struct {
    const char* text;
    bool readable;
  } cases[] = {{"not json", false},
               {R"({"kept":["a"]})", false},
               {R"({"kept":{"a":"1"},"kept":{}})", false},
               {R"({"other":1})", true}};
  for (const auto& c : cases) {
    files.write("appdata/Quillmarrow/cleanup-state.json", c.text);
    EXPECT_TRUE(load_cleanup_state().kept.empty()) << c.text;
    const qm::Result<qm::StateFileWrite> kept = keep_cleanup_item("asset", "Icons", "f");
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept->notice.has_value(), !c.readable) << c.text;
    // The new file holds just the item kept now; nothing is carried over from the text it
    // replaced.
    EXPECT_EQ(load_cleanup_state().kept, (std::map<std::string, std::string>{{"asset:icons", "f"}}));
  }
  // Three unreadable files in quick succession must leave three copies, so a later copy may not
  // overwrite an earlier one.
  std::vector<std::string> aside;
  for (const auto& entry : fs::directory_iterator(qm::app_data_dir())) {
    if (entry.path().filename().string().starts_with("cleanup-state.json.unreadable-")) {
      aside.push_back(test_support::read_file(entry.path()));
    }
  }
  // Directory order is unspecified, so the texts are sorted before they are compared.
  std::sort(aside.begin(), aside.end());
  EXPECT_EQ(aside, (std::vector<std::string>{"not json", R"({"kept":["a"]})", R"({"kept":{"a":"1"},"kept":{}})"}));
}

TEST_F(CleanupState, AFolderThatCannotBeMadeFailsTheKeep) {
  // A plain file named "appdata" sits where a parent folder is needed, so the folder for the state
  // file cannot be created and the system's error reaches the caller.
  files.write("appdata", "a file where the folder belongs");
  const qm::Result<qm::StateFileWrite> kept = keep_cleanup_item("addon", "x", "f");
  ASSERT_FALSE(kept);
  EXPECT_THAT(kept.error(), ::testing::HasSubstr("(os error"));
}

}  // namespace
}  // namespace install_tests
