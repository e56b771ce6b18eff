// Recruit Scout's settings file: the defaults, what a stored file may hold, the two upgrades of
// old defaults, the difficulty words, and the two commands that load and save it.
#include "common/text/text.hpp"
#include "scout/scout_config_file.hpp"
#include "support/guild_service_fixture.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using test_support::read_file;

// Compared as exact text, so the order of the keys and the form of the numbers, such as 75.0, are
// part of what is checked.
const std::string DEFAULT_JSON =
    R"({"primaryZoneInput":"latest","primaryZoneId":-1,"primaryRaidSegment":"all","fallbackZoneInput":"",)"
    R"("fallbackZoneId":null,"fallbackRaidSegment":"all","parseDifficulty":"heroic","threshold":75.0,)"
    R"("passThreshold":50.0,"coverageRatio":0.5})";

// A stored file of all ten keys, with `changes` replacing or adding members ("key":value,...).
std::string stored(const std::string& changes = "") {
  std::string text =
      R"({"primaryZoneInput":"44","primaryZoneId":44,"primaryRaidSegment":"all","fallbackZoneInput":"42",)"
      R"("fallbackZoneId":42,"fallbackRaidSegment":"all","parseDifficulty":"mythic","threshold":80,)"
      R"("passThreshold":40,"coverageRatio":0.25)";
  // The base text stays open until here so that members can be appended. A key that is already
  // among the ten then stands twice in the result, as with "threshold":1 in the broken files
  // below.
  return text + (changes.empty() ? "" : "," + changes) + "}";
}

class ScoutConfigFile : public test_support::GuildServiceTest {
 protected:
  // The settings path is derived from this variable, so it must point into the temporary folder
  // before a test body runs. Otherwise the tests would read and overwrite the user's own settings.
  ScoutConfigFile() { env.set("LOCALAPPDATA", folder.path().string()); }
  void store(const std::string& text) { folder.write("Quillmarrow/scout-config.json", text); }
  std::string loaded() { return qm::json::encode(qm::scout::load_scout_config()); }

  // Members are built before the constructor body, which already needs this path.
  test_support::TempDir folder;
};

TEST_F(ScoutConfigFile, NoFileGivesTheDefaults) {
  EXPECT_EQ(loaded(), DEFAULT_JSON);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Quillmarrow")) << "loading creates nothing";
  const qm::CommandAnswer answer = call("scout_load_config");
  ASSERT_TRUE(answer.success);
  EXPECT_EQ(answer.body, DEFAULT_JSON);
}

TEST_F(ScoutConfigFile, AFileThatBreaksAnyRuleIsIgnoredWhole) {
  // Mostly one fault for each entry: a missing required key, a zone id written as 46.0 or in
  // quotes, a null difficulty, a key given twice, text after the end, a byte order mark, and a
  // byte that is not UTF-8.
  const std::string broken[] = {
      "{}",
      qm::replace_all(stored(), R"(,"threshold":80)", ""),
      qm::replace_all(stored(), R"("primaryZoneId":44)", R"("primaryZoneId":46.0)"),
      qm::replace_all(stored(), R"("primaryZoneId":44)", R"("primaryZoneId":"46")"),
      qm::replace_all(stored(), R"("parseDifficulty":"mythic")", R"("parseDifficulty":null)"),
      stored(R"("threshold":1)"),
      stored() + " x",
      "\xEF\xBB\xBF" + stored(),
      "{\"primaryZoneInput\":\"\xFF\"}",
      "[1,2]",
      "",
  };
  for (const std::string& text : broken) {
    store(text);
    // The stored values differ from the defaults, for example threshold 80 against 75, so a file
    // that was read in part would show up here.
    EXPECT_EQ(loaded(), DEFAULT_JSON) << text;
    EXPECT_EQ(read_file(folder.path() / "Quillmarrow/scout-config.json"), text) << "the file stays untouched";
  }
}

TEST_F(ScoutConfigFile, ReadsWhatAStoredFileMayLeaveOut) {
  // Three liberties in one file: the unknown "theme" is skipped, the missing difficulty becomes
  // "heroic", and white space after the closing brace is allowed, unlike the " x" in the test
  // above.
  store(qm::replace_all(stored(R"("theme":"dark")"), R"("parseDifficulty":"mythic",)", "") + " \r\n\t");
  qm::scout::ScoutConfig config = qm::scout::load_scout_config();
  EXPECT_EQ(config.parse_difficulty, "heroic");
  EXPECT_EQ(config.primary_zone_id, 44);
  EXPECT_EQ(config.threshold, 80.0);

  // A missing zone id reads as no value. It does not take the default of -1, which applies when
  // the file as a whole is unusable.
  store(qm::replace_all(qm::replace_all(stored(), R"("primaryZoneId":44,)", ""), R"("fallbackZoneId":42,)", ""));
  config = qm::scout::load_scout_config();
  EXPECT_EQ(config.primary_zone_id, std::nullopt);
  EXPECT_EQ(config.fallback_zone_id, std::nullopt);

  // An array is read by position in the order of the ten fields: 7 is second, the primary zone id,
  // and "best" is seventh, the difficulty.
  store(R"(["x",7,"voidspire","",null,"all","best",90,10,1])");
  config = qm::scout::load_scout_config();
  EXPECT_EQ(config.primary_zone_id, 7);
  EXPECT_EQ(config.parse_difficulty, "best");
}

TEST_F(ScoutConfigFile, UpgradesTheOldDefaultsAndNormalisesTheDifficulty) {
  // An upgrade needs a blank input next to the old id. Primary zone 46 with a blank input becomes
  // "latest", -1 and "all", but stays when "46" was typed. A blank fallback with id 44 is cleared,
  // while id 45 is kept. Difficulty words are trimmed and lowercased, and unknown ones such as
  // "lfr" become "heroic".
  const struct {
    std::string changes;
    std::string expected_part;
  } cases[] = {
      {R"("primaryZoneInput":"  ","primaryZoneId":46,"primaryRaidSegment":"dreamrift")",
       R"("primaryZoneInput":"latest","primaryZoneId":-1,"primaryRaidSegment":"all")"},
      {R"("primaryZoneInput":"46","primaryZoneId":46,"primaryRaidSegment":"dreamrift")",
       R"("primaryZoneInput":"46","primaryZoneId":46,"primaryRaidSegment":"dreamrift")"},
      {R"("fallbackZoneInput":"","fallbackZoneId":44,"fallbackRaidSegment":"voidspire")",
       R"("fallbackZoneInput":"","fallbackZoneId":null,"fallbackRaidSegment":"all")"},
      {R"("fallbackZoneInput":"","fallbackZoneId":45,"fallbackRaidSegment":"voidspire")",
       R"("fallbackZoneInput":"","fallbackZoneId":45,"fallbackRaidSegment":"voidspire")"},
      {R"("parseDifficulty":" Mythic ")", R"("parseDifficulty":"mythic")"},
      {R"("parseDifficulty":"BEST-AVAILABLE")", R"("parseDifficulty":"best")"},
      {R"("parseDifficulty":"best_available")", R"("parseDifficulty":"best")"},
      {R"("parseDifficulty":"Normal")", R"("parseDifficulty":"normal")"},
      {R"("parseDifficulty":"Heroic")", R"("parseDifficulty":"heroic")"},
      {R"("parseDifficulty":"lfr")", R"("parseDifficulty":"heroic")"},
      {R"("parseDifficulty":"")", R"("parseDifficulty":"heroic")"},
  };
  for (const auto& c : cases) {
    std::string text = stored();
    // Splitting at each comma works because no value in the table contains one.
    for (const std::string_view member : qm::split(c.changes, ',')) {
      const std::string key(member.substr(0, member.find(':') + 1));
      const auto at = text.find(key);
      // Swaps the value in place, from the key to the next comma or closing brace, because
      // appending the member would give a duplicate key and the loader would fall back to the
      // defaults. The key must be present in stored(); otherwise find gives npos and replace
      // throws.
      text.replace(at, text.find_first_of(",}", at + key.size()) - at, member);
    }
    store(text);
    EXPECT_NE(loaded().find(c.expected_part), std::string::npos) << c.changes << "\n" << loaded();
  }
}

TEST_F(ScoutConfigFile, SavesUnchangedAsPrettyJsonAndLoadsBackNormalised) {
  // Saving does not normalise: "MYTHIC" reaches the file as typed. The undeclared "extra" is
  // dropped, and 80 is written as 80.0.
  qm::CommandAnswer answer =
      call("scout_save_config",
           R"({"config":)" + qm::replace_all(stored(R"("extra":1)"), R"("mythic")", R"("MYTHIC")") + "}");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_EQ(answer.body, "null");
  EXPECT_EQ(read_file(folder.path() / "Quillmarrow/scout-config.json"),
            "{\n  \"primaryZoneInput\": \"44\",\n  \"primaryZoneId\": 44,\n  \"primaryRaidSegment\": \"all\",\n"
            "  \"fallbackZoneInput\": \"42\",\n  \"fallbackZoneId\": 42,\n  \"fallbackRaidSegment\": \"all\",\n"
            "  \"parseDifficulty\": \"MYTHIC\",\n  \"threshold\": 80.0,\n  \"passThreshold\": 40.0,\n"
            "  \"coverageRatio\": 0.25\n}");
  // The same file now gives "mythic", so the difficulty is normalised on loading.
  answer = call("scout_load_config");
  ASSERT_TRUE(answer.success);
  EXPECT_NE(answer.body.find(R"("parseDifficulty":"mythic","threshold":80.0)"), std::string::npos) << answer.body;

  const qm::scout::ScoutConfig defaults = qm::scout::default_scout_config();
  // No value means the save succeeded; a failure would return its text.
  ASSERT_EQ(qm::scout::save_scout_config_file(defaults), std::nullopt);
  EXPECT_EQ(qm::scout::load_scout_config(), defaults);
}

TEST_F(ScoutConfigFile, RefusedArgumentsWriteNothing) {
  // Loading answers a missing coverageRatio with the defaults, but saving must report it, or the
  // user's settings would be replaced without notice.
  qm::CommandAnswer answer =
      call("scout_save_config", R"({"config":)" + qm::replace_all(stored(), R"(,"coverageRatio":0.25)", "") + "}");
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body, "invalid args `config` for command `scout_save_config`: missing field `coverageRatio`");
  answer = call("scout_save_config", R"({"config":"latest"})");
  EXPECT_FALSE(answer.success);
  EXPECT_NE(answer.body.find("expected struct ScoutConfig"), std::string::npos) << answer.body;
  // Covers both refused calls above, since neither may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Quillmarrow/scout-config.json"));
}

TEST_F(ScoutConfigFile, ASaveThatCannotWriteSaysWhy) {
  // With a plain file in the place of the data folder, no folder can be created below it. On POSIX
  // systems that is error 20, "not a directory".
  folder.write("blocked", "a file where the data folder should be");
  env.set("LOCALAPPDATA", (folder.path() / "blocked").string());
  // The config itself is valid, so the failure can come from writing alone.
  const qm::CommandAnswer answer = call("scout_save_config", R"({"config":)" + DEFAULT_JSON + "}");
  EXPECT_FALSE(answer.success);
  EXPECT_NE(answer.body.find("(os error 20)"), std::string::npos) << answer.body;
}

}  // namespace
