/*
 * Runs the two game folder commands through the command harness and compares their answers as raw
 * JSON text. Each request goes through call, which first checks that the command is registered and
 * runs in lane mode. Resolving may search for a folder, while normalizing only works on the path
 * it is given.
 */
#include "support/command_harness.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class GameFolderCommands : public ::testing::Test {
 protected:
  // The game folder lies beside the fake home and not below it, so a search without a request or
  // variable finds nothing.
  GameFolderCommands() : root(fs::canonical(harness.home.path())) {
    env.set("HOME", (root / "home").string());
    fs::create_directories(root / "Games/World of Warcraft/_retail_/Interface/AddOns");
  }

  qm::CommandAnswer call(std::string_view name, const std::string& arguments) {
    const qm::CommandDefinition* command = harness.table.find(name);
    EXPECT_NE(command, nullptr) << name;
    EXPECT_EQ(command->place.mode, qm::CommandMode::lane);
    return harness.call(std::string(name), arguments);
  }

  // Adds quotes but escapes nothing, so it suits only paths without quotes or backslashes.
  std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

  test_support::CommandHarness harness;
  // Refers into harness, so it must be declared after it.
  test_support::ScopedEnv& env = harness.env;
  fs::path root;
};

// A missing key and an explicit null both mean no request and answer null. An unusable request
// falls back to WOW_RETAIL_PATH.
TEST_F(GameFolderCommands, ResolveAnswersTheFolderFoundOrNull) {
  const fs::path retail = root / "Games/World of Warcraft/_retail_";
  const std::string requested = "{\"requestedPath\":" + quoted(root / "Games/World of Warcraft") + "}";
  EXPECT_EQ(call("resolve_wow_path", requested).body, quoted(retail));
  EXPECT_EQ(call("resolve_wow_path", "{}").body, "null");
  EXPECT_EQ(call("resolve_wow_path", "{\"requestedPath\":null}").body, "null");
  env.set("WOW_RETAIL_PATH", retail.string());
  EXPECT_EQ(call("resolve_wow_path", "{\"requestedPath\":\"/no/such/folder\"}").body, quoted(retail));
}

TEST_F(GameFolderCommands, NormalizeAnswersWithoutSearching) {
  EXPECT_EQ(call("normalize_wow_path",
                 "{\"path\":" + quoted(root / "Games/World of Warcraft/_retail_/Interface/AddOns/") + "}")
                .body,
            quoted(root / "Games/World of Warcraft/_retail_"));
  // The four backslashes are two in the JSON and one in the path, which comes back as a slash
  // although the folder does not exist.
  EXPECT_EQ(call("normalize_wow_path", "{\"path\":\"/no/such\\\\folder/\"}").body, "\"/no/such/folder\"");
  EXPECT_EQ(call("normalize_wow_path", "{\"path\":\"   \"}").body, "null");
  // Unlike requestedPath, path is required: a blank value answers null, but a missing key fails
  // the command.
  const qm::CommandAnswer missing = call("normalize_wow_path", "{}");
  EXPECT_FALSE(missing.success);
  EXPECT_EQ(
      missing.body,
      "invalid args `path` for command `normalize_wow_path`: command normalize_wow_path missing required key path");
}

}  // namespace
