/*
 * Checks which packages and presets a viewer's tier can reach, which folder names install targets
 * yield, and how parsed JSON is written in one canonical form.
 */
#include "common/record_lists.hpp"

#include "common/text/canonical_json.hpp"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

qm::ManagedPackage package(std::string id, std::string tier) {
  qm::ManagedPackage p;
  p.id = std::move(id);
  p.tier = std::move(tier);
  return p;
}

// An empty tier is open to everyone, "Raider" matches whatever its case, and the unrecognised
// "wizard" is kept even for a pug viewer.
TEST(RecordLists, TierFiltersKeepWhatTheViewerReaches) {
  const std::vector<qm::ManagedPackage> packages{package("open", ""), package("member", "member"),
                                                 package("raider", "Raider"), package("officer", "officer"),
                                                 package("odd", "wizard")};
  // Reducing the packages to their ids lets one comparison check both the selection and its order.
  const auto ids = [](const std::vector<qm::ManagedPackage>& kept) {
    Strings out;
    for (const auto& p : kept) out.push_back(p.id);
    return out;
  };
  EXPECT_EQ(ids(qm::packages_for_viewer_tier(packages, "pug")), (Strings{"open", "odd"}));
  EXPECT_EQ(ids(qm::packages_for_viewer_tier(packages, "raider")), (Strings{"open", "member", "raider", "odd"}));
  EXPECT_EQ(ids(qm::packages_for_viewer_tier(packages, "officer")).size(), 5u);

  qm::PresetDefinition preset;
  preset.id = "p";
  preset.tier = "officer";
  // The viewer's own tier is enough: officer reaches an officer preset, member does not.
  EXPECT_TRUE(qm::presets_for_viewer_tier({preset}, "member").empty());
  EXPECT_EQ(qm::presets_for_viewer_tier({preset}, "officer").size(), 1u);
}

TEST(RecordLists, InstallTargetFolderNames) {
  qm::InstallTarget folder, path_only, blank_folder, blank_both;
  folder.addon_folder = " Foo ";
  folder.path = "ignored";
  path_only.path = "Interface/AddOns/Bar";
  blank_folder.addon_folder = "  ";
  blank_folder.path = "Baz";
  blank_both.path = " ";
  // The folder wins over the path, and names come back untrimmed. A blank folder is not replaced
  // by the path, so "Baz" does not appear.
  EXPECT_EQ(qm::install_target_folder_names({folder, path_only, blank_folder, blank_both}),
            (Strings{" Foo ", "Interface/AddOns/Bar"}));
}

TEST(CanonicalJson, TextsAndNumbers) {
  // The parse result is dereferenced unchecked, so every row must hold valid JSON.
  const auto parse = [](std::string_view text) { return *qm::json::parse_value(text); };
  const struct {
    const char* json;
    const char* canonical;
  } cases[] = {
      {R"({"b":[1,2.5],"a":"x"})", R"({"a":"x","b":[1,2.5]})"},
      {R"({"a":"x","b":[1,2.5]})", R"({"a":"x","b":[1,2.5]})"},
      {"{}", "{}"},
      {"[]", "[]"},
      {R"([null,true,false,-3,18446744073709551615])", "[null,true,false,-3,18446744073709551615]"},
      {"[1.0,0.5,12.25,0.00001,0.000001,1.5e-7,1e16,2.5e20,-0.0,0.0]",
       "[1.0,0.5,12.25,0.00001,1e-6,1.5e-7,1e+16,2.5e+20,-0.0,0.0]"},
      {R"("tab\tquote\" back\\ nul\u0000 nl\n cr\r")", R"("tab\tquote\" back\\ nul\0 nl\n cr\r")"},
      {"\"no\\u00a0break \\u0001 e\\u0301 l\\u2028 bom\\ufeff\"",
       R"("no\u{a0}break \u{1} e\u{301} l\u{2028} bom\u{feff}")"},
      {R"("it's Äther 🚀 ok")", R"("it's Äther 🚀 ok")"},
      {R"({"na\"me":1})", R"({"na\"me":1})"},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::canonical_json_text(parse(c.json)), c.canonical) << c.json;
  // Gives one "key":value text per member, without the surrounding braces.
  EXPECT_EQ(qm::canonical_json_members(*parse(R"({"name":1,"x\ty":[]})").get_if<qm::json::Object>()),
            (Strings{R"("name":1)", R"("x\ty":[])"}));
}

}  // namespace
