// What the game's Lua 5.1 can load of presets: the presets refused for it, and the files the
// writers produce handed to the real lua5.1 and luac5.1.
#include "presets/payload_limits.hpp"

#include "preset_fixture.hpp"
#include "presets/account_folders.hpp"
#include "presets/generated_presets.hpp"
#include "presets/preset_validation.hpp"
#include "presets/reminder_script.hpp"
#include "presets_home.hpp"
#include "support/lua51.hpp"
#include "support/lua_table_shapes.hpp"

namespace presets_tests {
namespace {

using qm::json::Array;
using qm::json::Object;
using qm::json::Value;
using test_support::lua51_after_loading;
using test_support::luac51_parse;
using test_support::needing_registers;
using test_support::nested_arrays;

// A TimelineReminders preset whose one reminder carries `pattern` in its display table.
qm::PresetDefinition preset_with_pattern(const std::string& id, Value pattern) {
  // Starts from a complete entry as the server sends it, for encounter 2902 and slot 1, so only
  // the pattern differs between the presets made here.
  qm::PresetDefinition preset = reminders_preset(id, "1", "{\"reminders\":[" + reminder_entry(2902, 1) + "]}");
  // Each level is copied out, the innermost table is changed, and the copies are put back from the
  // inside outwards. Since entry is a copy, it stays valid when the payload is replaced as a
  // whole.
  Object entry = *preset.payload.find("reminders")->get_if<Array>()->at(0).get_if<Object>();
  Object reminder = *entry.at("reminder").get_if<Object>();
  Object display = *reminder.at("display").get_if<Object>();
  display.insert_or_assign("pattern", std::move(pattern));
  reminder.insert_or_assign("display", Value(std::move(display)));
  entry.insert_or_assign("reminder", Value(std::move(reminder)));
  preset.payload = Object{{"reminders", Array{Value(std::move(entry))}}};
  return preset;
}

// Gives the refusal's text, or an empty text when the preset is accepted.
std::string validation_message(const qm::PresetDefinition& preset) {
  const auto failure = qm::presets::validate_preset_enforcement(preset);
  return failure ? failure->message : "";
}

TEST(LuaLimits, APresetTheGameCouldNotLoadIsRefused) {
  const std::string too_complex =
      "TimelineReminders payload is too complex for the game's Lua 5.1: its tables would need ";
  // Lua 5.1 stores the items of a list constructor in batches of 50 and reuses their registers, so
  // 300 flat items are no problem. Nesting is what uses registers up.
  EXPECT_EQ(validation_message(preset_with_pattern("flat", Value(Array(300, Value(1))))), "");
  EXPECT_TRUE(validation_message(preset_with_pattern("reported", nested_arrays(6, 45))).starts_with(too_complex));

  // At the payload's top, where the generated presets file leaves it 197 registers.
  qm::PresetDefinition at_bound = preset_with_pattern("bound", Value(1));
  qm::PresetDefinition beyond = at_bound;
  // The refusal below counts 250 registers for a value that needs 196, so 54 are taken around it.
  // With 195 the sum is 249, the most a function may have, and the preset passes.
  at_bound.payload = Object{{"reminders", Array{}}, {"pattern", needing_registers(195)}};
  beyond.payload = Object{{"reminders", Array{}}, {"pattern", needing_registers(196)}};
  EXPECT_EQ(validation_message(at_bound), "");
  EXPECT_EQ(validation_message(beyond),
            too_complex +
                "250 registers where a Lua function has 249 (nest fewer tables, or put fewer items before a "
                "nested table)");

  // Deep nesting that needs few registers: objects one inside the other, 160 levels.
  Value deep = Value(1);
  // At two registers a level, 160 levels come to 320, above 249. The register limit is therefore
  // reported, although 160 levels also exceed the nesting limit of 150.
  for (int level = 0; level < 160; ++level) deep = Value(Object{{"k", deep}});
  qm::PresetDefinition deep_preset = at_bound;
  deep_preset.payload = Object{{"reminders", Array{}}, {"deep", deep}};
  EXPECT_TRUE(validation_message(deep_preset).starts_with("TimelineReminders payload is too complex")) << "2 a level";
  Value deep_list = Value(1);
  // Lists nested as the first item need fewer registers a level than keyed tables, so this payload
  // passes the register check and meets the nesting limit. The 162 reported are the 160 lists and
  // two levels around them.
  for (int level = 0; level < 160; ++level) deep_list = Value(Array{deep_list});
  deep_preset.payload = Object{{"reminders", Array{}}, {"deep", deep_list}};
  EXPECT_EQ(validation_message(deep_preset),
            "TimelineReminders payload nests 162 levels deep; the game's Lua 5.1 reads at most 150");

  Array texts;
  // Counting from 0 to 65,000 inclusive gives 65,001 texts. The keys "reminders" and "texts" are
  // constants too, which makes the 65,003 in the message.
  for (int n = 0; n <= 65'000; ++n) texts.emplace_back("text " + std::to_string(n));
  deep_preset.payload = Object{{"reminders", Array{}}, {"texts", Value(std::move(texts))}};
  EXPECT_EQ(validation_message(deep_preset),
            "TimelineReminders payload holds 65003 distinct texts and numbers; a preset may hold at most 65000 for the "
            "game's Lua 5.1");
}

class LuaFiles : public PresetsHome {};

TEST_F(LuaFiles, TheWrittenFilesLoadInLua51) {
  // Fifty presets, so the last is written while the presets list holds 49 not yet stored; the
  // first brings more than 256 constants, so every later key takes a register as well.
  std::vector<qm::PresetDefinition> presets;
  Array texts;
  for (int n = 0; n < 300; ++n) texts.emplace_back("text " + std::to_string(n));
  presets.push_back(preset_with_pattern("p0", Value(std::move(texts))));
  // These are p1 to p48; with p0 before them and p49 after them the list has its fifty presets.
  for (int n = 1; n < 49; ++n) presets.push_back(preset_with_pattern("p" + std::to_string(n), nested_arrays(3, 20)));
  qm::PresetDefinition last = preset_with_pattern("p49", Value(1));
  // Gives the last place the largest value that validation accepts there, so the file is tried at
  // the bound and not just below it.
  last.payload = Object{{"reminders", Array{}}, {"outermost", needing_registers(195)}};
  presets.push_back(last);
  // Each preset has to pass validation first; the load below then shows that accepted presets do
  // load when written together.
  for (const auto& preset : presets) ASSERT_EQ(validation_message(preset), "") << preset.id;

  const auto generated =
      home.write("GeneratedPresets.lua", qm::presets::build_generated_presets_lua(presets, "1.0", true, "now"));
  const auto loaded = lua51_after_loading(generated, "print(#QuillmarrowGeneratedPresets.presets)");
  EXPECT_EQ(loaded.exit_code, 0) << loaded.output;
  EXPECT_EQ(loaded.output, "50\n");

  // The account file: the player's own reminders, then one block per preset, audio cues off.
  add_account("ACCOUNT");
  write_saved_variable("ACCOUNT", "TimelineReminders.lua", "LiquidRemindersSaved = {\n  [\"reminders\"] = {},\n}\n");
  const auto accounts = qm::presets::list_account_saved_variables_dirs(retail());
  // Each block is put in place before the next one is staged, so the next stage starts from a file
  // that already holds the earlier blocks. A new staging object is used each time.
  for (const std::size_t index : {std::size_t{0}, std::size_t{1}, std::size_t{49}}) {
    const auto block = qm::presets::build_reminder_block(presets[index], false);
    ASSERT_TRUE(block) << block.error();
    qm::presets::StagedSavedVariables staged;
    ASSERT_EQ(qm::presets::stage_reminder_presets_lua(accounts, *block, presets[index].id, staged), std::nullopt);
    ASSERT_EQ(staged.put_in_place(), std::nullopt);
  }
  const auto account_file = saved_variables("ACCOUNT") / "TimelineReminders.lua";
  const auto parsed = luac51_parse(account_file);
  EXPECT_EQ(parsed.exit_code, 0) << parsed.output;
  // p0 and p1 both carry the reminder for encounter 2902 and slot 1, so they compete for one id.
  // Lua counts from 1, so pattern[300] is the text made with n = 299, which only p0 has.
  const auto reminders =
      lua51_after_loading(account_file,
                          "print(LiquidRemindersSaved.reminders[2902][16]['Default profile'].reminders"
                          "['QMW::v1::2902::1'].display.pattern[300])");
  EXPECT_EQ(reminders.exit_code, 0) << reminders.output;
  EXPECT_EQ(reminders.output, "text 299\n") << "the first block to place an id keeps it";
}

TEST_F(LuaFiles, WhatValidationRefusesIsWhatLua51CannotLoad) {
  // The reported preset, written without its validation: the whole file fails to load.
  const qm::PresetDefinition reported = preset_with_pattern("reported", nested_arrays(6, 45));
  const auto block = qm::presets::build_reminder_block(reported, true);
  ASSERT_TRUE(block) << block.error();
  const auto file = home.write("TimelineReminders.lua", *block);
  const auto parsed = luac51_parse(file);
  EXPECT_NE(parsed.exit_code, 0);
  // Checking Lua's own words as well as the exit code tells this limit apart from a plain syntax
  // error in the written block.
  EXPECT_NE(parsed.output.find("function or expression too complex"), std::string::npos) << parsed.output;
}

TEST_F(LuaFiles, TheGeneratedPresetsFileStaysWithinTheConstantsOfOneFunction) {
  // Five presets of 65,000 distinct texts each: four fill the file, the fifth is left out.
  std::vector<qm::PresetDefinition> presets;
  for (int preset = 0; preset < 5; ++preset) {
    Array texts;
    // 64,990 texts leave room for the keys below the 65,000 a preset may hold. The preset number
    // in front keeps texts distinct between presets, so they add up: four make 259,960 and five
    // 324,950, while a Lua 5.1 function can hold at most 262,144 constants.
    for (int n = 0; n < 64'990; ++n) texts.emplace_back(std::to_string(preset) + ":" + std::to_string(n));
    qm::PresetDefinition big = preset_with_pattern("big" + std::to_string(preset), Value(1));
    big.payload = Object{{"reminders", Array{}}, {"texts", Value(std::move(texts))}};
    ASSERT_EQ(validation_message(big), "");
    presets.push_back(std::move(big));
  }
  const auto generated =
      home.write("GeneratedPresets.lua", qm::presets::build_generated_presets_lua(presets, "1.0", true, "now"));
  // Looks at the fourth and last preset, and at its last text, so a file that was cut short inside
  // a preset would fail too.
  const auto loaded = lua51_after_loading(
      generated, "local p = QuillmarrowGeneratedPresets.presets print(#p, p[4].id, p[4].payload.texts[64990])");
  EXPECT_EQ(loaded.exit_code, 0) << loaded.output.substr(0, 300);
  EXPECT_EQ(loaded.output, "4\tbig3\t3:64989\n");
}

}  // namespace
}  // namespace presets_tests
