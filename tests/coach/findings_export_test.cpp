// Exported coach findings: the exact Markdown and JSON texts, the choice between them by the
// file name, and what an empty list or an unwritable place leaves behind.
#include "coach/findings_export.hpp"

#include "coach/epoch_millis_text.hpp"
#include "coach/findings_markdown.hpp"
#include "json/codec.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

using namespace qm::coach;
using test_support::read_file;
using test_support::TempDir;

// Fields missing from the text take empty or zero values, which lets a case name only what it is
// about. The text must decode, since the value is taken without a check.
CoachFinding finding_from(std::string_view json) { return qm::json::decode<CoachFinding>(json).value(); }

TEST(FindingsMarkdown, WritesTheHeadAndEachFindingsSections) {
  // The first finding carries padded text, a citation with a blank address and one written as an
  // array. The others leave out or blank the optional parts, to show that a missing part leaves no
  // empty heading behind.
  const std::vector<CoachFinding> findings = {
      finding_from(R"({"id":"f1","title":"  Wipe on P2  ","severity":"warning","createdAt":1700000000123,
        "body":" Three players `soaked` late.\n","citations":[{"label":"Logs","url":"https://wcl/r#fight=3"},
        {"label":"Notes","url":"  "},["Wiki"]],
        "frame":{"v":3,"kind":"coach-ui-frame","summary":"  Soak plan  ","spec":{"b":1,"a":[]}},
        "canvas":{"kind":"coach-ui-canvas","ops":[1]}})"),
      finding_from(R"({"title":"Canvas only","severity":"tip","createdAt":0,"body":"   ",
        "canvas":{"kind":"coach-ui-canvas","ops":[{"op":"clear"},{"op":"draw"}]}})"),
      finding_from(R"({"title":"Panel","severity":"info","createdAt":-1,
        "panel":{"kind":"coach-ui","suggest":"  "},"frame":{"kind":7}})"),
      finding_from(R"({"title":"Plain","severity":"critical","createdAt":9223372036854775807})"),
  };
  // Title, body and frame summary are trimmed in the prose, while the JSON block keeps the
  // summary's spaces and sorts the keys. A citation with a blank address is listed by its label
  // alone. The third finding's frame has a kind that is not text, so it gets no Frame line, yet
  // its JSON is still written out.
  const std::string expected =
      "# Marshal 14 Findings\n\n"
      "- Guild: `us/illidan/emberwake`\n"
      "- Exported: `2026-01-02T03:04:05+00:00`\n"
      "- Findings: `4`\n\n"
      "## 1. Wipe on P2\n\n"
      "- Severity: `warning`\n"
      "- Created: `2023-11-14T22:13:20.123+00:00`\n"
      "- Frame: `coach-ui-frame`\n\n"
      "Three players `soaked` late.\n\n"
      "### Sources\n\n"
      "- [Logs](https://wcl/r#fight=3)\n"
      "- Notes\n"
      "- Wiki\n\n"
      "### Frame Summary\n\n"
      "Soak plan\n\n"
      "<details>\n<summary>Structured frame JSON</summary>\n\n```json\n"
      "{\n  \"kind\": \"coach-ui-frame\",\n  \"spec\": {\n    \"a\": [],\n    \"b\": 1\n  },\n"
      "  \"summary\": \"  Soak plan  \",\n  \"v\": 3\n}\n```\n</details>\n\n"
      "## 2. Canvas only\n\n"
      "- Severity: `tip`\n"
      "- Created: `1970-01-01T00:00:00+00:00`\n"
      "- Canvas: `coach-ui-canvas` (2 ops)\n\n"
      "<details>\n<summary>Structured canvas JSON</summary>\n\n```json\n"
      "{\n  \"kind\": \"coach-ui-canvas\",\n  \"ops\": [\n    {\n      \"op\": \"clear\"\n    },\n"
      "    {\n      \"op\": \"draw\"\n    }\n  ]\n}\n```\n</details>\n\n"
      "## 3. Panel\n\n"
      "- Severity: `info`\n"
      "- Created: `1969-12-31T23:59:59.999+00:00`\n"
      "- Panel: `coach-ui`\n\n"
      "<details>\n<summary>Structured frame JSON</summary>\n\n```json\n"
      "{\n  \"kind\": 7\n}\n```\n</details>\n\n"
      "## 4. Plain\n\n"
      "- Severity: `critical`\n"
      "- Created: `9223372036854775807`\n\n";
  EXPECT_EQ(coach_findings_markdown("us/illidan/emberwake", "2026-01-02T03:04:05+00:00", findings), expected);
}

// Milliseconds appear only when they are not zero, and years outside four digits carry a sign. The
// millisecond before year 0 therefore reads -0001-12-31T23:59:59.999. The last time written as a
// date is 8210298412799999; one more millisecond gives the bare number, as does the lowest 64-bit
// value, so no input is left without a text.
TEST(FindingsMarkdown, CreatedTimesAcrossTheCalendar) {
  struct Case {
    std::int64_t millis;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{0, "1970-01-01T00:00:00+00:00"},
                                         {1123, "1970-01-01T00:00:01.123+00:00"},
                                         {951782400000, "2000-02-29T00:00:00+00:00"},
                                         {-62135596800000, "0001-01-01T00:00:00+00:00"},
                                         {-62167219200001, "-0001-12-31T23:59:59.999+00:00"},
                                         {253402300800000, "+10000-01-01T00:00:00+00:00"},
                                         {8210298412799999, "+262143-12-31T23:59:59.999+00:00"},
                                         {8210298412800000, "8210298412800000"},
                                         {-9223372036854775807 - 1, "-9223372036854775808"}}) {
    EXPECT_EQ(epoch_millis_text(c.millis), c.text) << c.millis;
  }
}

// The JSON form sorts the keys at each level and writes empty strings, empty lists and zeros for
// fields the finding lacks. A null citation address is left out, but a null inside the panel is
// kept, because the panel is the coach's own data and passes through whole.
TEST(FindingsExport, ChoosesJsonByTheNameInAnyCase) {
  TempDir dir;
  const std::vector<CoachFinding> findings = {
      finding_from(R"({"id":"f1","guildSlug":"g","title":"T","citations":[{"label":"L","url":null}],"createdAt":5,
        "panel":{"z":{"y":1,"x":2.5},"a":null}})"),
      finding_from(R"({"id":"f2"})")};
  for (const std::string name : {"out.json", "OUT.JSON", "Out.Json"}) {
    const auto path = dir.path() / name;
    ASSERT_EQ(coach_export_findings(path, "us/a b", findings), std::nullopt);
    const std::string text = read_file(path);
    auto parsed = qm::json::parse_value(text);
    ASSERT_TRUE(parsed) << text;
    // The export time comes from the clock, so it is read back from the file and put into the
    // expected text. That makes the comparison blind to a wrong time; the check of its ending
    // below is the only one made on the value itself.
    const std::string exported_at = *parsed->find("exportedAt")->get_if<std::string>();
    EXPECT_EQ(
        text,
        "{\n  \"exportedAt\": \"" + exported_at +
            "\",\n  \"findings\": [\n    {\n      \"body\": \"\",\n      \"citations\": [\n        {\n"
            "          \"label\": \"L\"\n        }\n      ],\n      \"createdAt\": 5,\n"
            "      \"guildSlug\": \"g\",\n      \"id\": \"f1\",\n      \"panel\": {\n        \"a\": null,\n"
            "        \"z\": {\n          \"x\": 2.5,\n          \"y\": 1\n        }\n      },\n"
            "      \"severity\": \"\",\n      \"title\": \"T\"\n    },\n    {\n      \"body\": \"\",\n"
            "      \"citations\": [],\n      \"createdAt\": 0,\n      \"guildSlug\": \"\",\n      \"id\": \"f2\",\n"
            "      \"severity\": \"\",\n      \"title\": \"\"\n    }\n  ],\n  \"guildSlug\": \"us/a b\",\n"
            "  \"kind\": \"quillmarrow.marshal14.findings\",\n  \"version\": 1\n}")
        << name;
    EXPECT_TRUE(exported_at.ends_with("+00:00")) << exported_at;
  }
  // Only the last extension counts, so "out.json.md" is Markdown, and so is a name without an
  // extension.
  for (const std::string name : {"out.json.md", "findings", "notes.md"}) {
    ASSERT_EQ(coach_export_findings(dir.path() / name, "g", findings), std::nullopt);
    EXPECT_TRUE(read_file(dir.path() / name).starts_with("# Marshal 14 Findings\n\n- Guild: `g`\n")) << name;
  }
}

// The first export has to create two levels of folders. The second finds its target already there
// and must replace it without an error.
TEST(FindingsExport, CreatesMissingFoldersAndReplacesAnEarlierFile) {
  TempDir dir;
  const auto path = dir.path() / "new" / "deeper" / "f.md";
  // A finding with no fields is enough here: the list only has to be non-empty for the export to
  // go ahead.
  ASSERT_EQ(coach_export_findings(path, "first", {finding_from("{}")}), std::nullopt);
  ASSERT_EQ(coach_export_findings(path, "second", {finding_from("{}")}), std::nullopt);
  EXPECT_NE(read_file(path).find("- Guild: `second`"), std::string::npos);
}

TEST(FindingsExport, AnEmptyListWritesNothingAndAnUnwritablePlaceGivesTheSystemsText) {
  TempDir dir;
  // The parent folder does not exist either, so the check below shows that an empty list is
  // refused before any folder is created.
  const auto missing = dir.path() / "not-yet" / "f.md";
  EXPECT_EQ(coach_export_findings(missing, "g", {}), "There are no Marshal 14 findings to export.");
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

  // A plain file stands where the parent folder should be, so the folder cannot be created and the
  // system's error must come back to the caller.
  const auto blocked = dir.write("file", "x") / "f.md";
  const auto error = coach_export_findings(blocked, "g", {finding_from("{}")});
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("(os error "), std::string::npos) << *error;
}

}  // namespace
