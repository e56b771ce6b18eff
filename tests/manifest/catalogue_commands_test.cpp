/*
 * Calls the manifest commands and checks their JSON answers, their error texts and what they leave
 * behind in the session. Each test starts with an earlier manifest, one status row and a sync time
 * in the session, so it shows whether a command took over a manifest, kept the old state or
 * cleared it. Many answers are compared as whole texts, so the order of fields and the leaving out
 * of unset ones are part of what is checked.
 */
#include "json/codec.hpp"
#include "support/command_harness.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using qm::CommandAnswer;

// Gives no kind, version or addon folder, so the tests that use it also show which defaults are
// filled in.
constexpr const char* kCompanion =
    R"({"id":"Quillmarrow","name":"Companion","source":{"type":"bundledAddon","url":"app://AddOns/Quillmarrow"},)"
    R"("installTargets":[{"path":"Quillmarrow"}]})";

// The catalogue commands through the real table and dispatcher, over a session of their own.
class CatalogueCommands : public ::testing::Test {
 protected:
  CatalogueCommands() {
    harness.state.with_session([](qm::SessionState& session) {
      qm::PackageStatus status;
      status.package.id = "Earlier";
      session.statuses.push_back(status);
      session.toolkit_synced_at = "2026-01-01T00:00:00+00:00";
      session.manifest = qm::ManifestDocument{};
      session.manifest->name = "Earlier";
    });
  }

  CommandAnswer call(const std::string& name, const std::string& arguments) { return harness.call(name, arguments); }

  // Gives a copy, so a test can hold on to one state while later commands change the session.
  qm::SessionState session() {
    return harness.state.with_session([](const qm::SessionState& current) { return current; });
  }

  // Encoding the path as JSON adds the quotes and escapes backslashes, so the same text fits into
  // arguments and into expected answers.
  static std::string quoted(const fs::path& path) { return qm::json::encode(path.string()); }

  test_support::CommandHarness harness;
  // This reference and the next point into harness, which therefore has to stay declared above
  // them. A change made through services is seen by the commands called later.
  const test_support::TempDir& files = harness.home;
  qm::AppServices& services = harness.services;
};

TEST_F(CatalogueCommands, LoadAdoptsOnlyManifestsWithoutErrors) {
  const fs::path invalid = files.write("invalid.json", R"({"packages":[{"id":" "}]})");
  const CommandAnswer rejected = call("load_manifest", R"({"location":)" + quoted(invalid) + "}");
  // A manifest with errors is still a successful answer: the errors are listed beside the
  // manifest, which comes back with its defaults filled in. An id of one blank counts as no id.
  ASSERT_TRUE(rejected.success) << rejected.body;
  EXPECT_EQ(rejected.body, R"({"manifest":{"schemaVersion":1,"name":"Quillmarrow Guild Manifest","version":"0.1.0",)"
                           R"("packages":[{"id":" ","name":"","kind":"addon","source":{"type":"external","url":"",)"
                           R"("redistributionAllowed":false,"allowUnpinned":false},"version":"","required":false,)"
                           R"("dependencies":[],"installTargets":[]}]},"errors":["Every package must have an id."],)"
                           R"("warnings":[],"source":)" +
                               quoted(invalid) + "}");
  EXPECT_EQ(session().manifest->name, "Earlier");
  EXPECT_EQ(session().statuses.size(), 1u);

  // A blank location is reported in the errors list as well, with null for manifest and source,
  // and not as a failed command.
  const CommandAnswer blank = call("load_manifest", R"({"location":"  "})");
  EXPECT_EQ(blank.body,
            R"({"manifest":null,"errors":["Manifest URL or file path is required."],"warnings":[],"source":null})");
  EXPECT_EQ(session().manifest->name, "Earlier");

  // Warnings do not stop the session from taking the manifest.
  const fs::path empty = files.write("empty.json", "{}");
  const CommandAnswer loaded = call("load_manifest", R"({"location":)" + quoted(empty) + "}");
  EXPECT_EQ(loaded.body,
            R"({"manifest":{"schemaVersion":1,"name":"Quillmarrow Guild Manifest","version":"0.1.0","packages":[]},)"
            R"("errors":[],"warnings":["Manifest does not contain any packages."],"source":)" +
                quoted(empty) + "}");
  // Taking over a loaded manifest drops the status rows and the sync time that went with the
  // earlier one.
  const qm::SessionState after = session();
  EXPECT_EQ(after.manifest->name, "Quillmarrow Guild Manifest");
  EXPECT_TRUE(after.statuses.empty());
  EXPECT_FALSE(after.toolkit_synced_at.has_value());
}

TEST_F(CatalogueCommands, SaveAdoptsWrittenManifestsAndKeepsStatuses) {
  // The test does not create the "out" folder, so saving has to do it.
  const fs::path target = files.path() / "out" / "guild.json";
  const std::string manifest = R"({"name":"Saved","packages":[)" + std::string(kCompanion) + "]}";
  const CommandAnswer saved =
      call("save_manifest", R"({"path":)" + quoted(target) + R"(,"manifest":)" + manifest + "}");
  ASSERT_TRUE(saved.success) << saved.body;
  EXPECT_EQ(saved.body, R"({"errors":[],"warnings":[]})");
  EXPECT_TRUE(fs::exists(target));
  // Saving replaces the manifest but, unlike loading, keeps the status rows and the sync time.
  qm::SessionState after = session();
  EXPECT_EQ(after.manifest->name, "Saved");
  EXPECT_EQ(after.statuses.size(), 1u);
  EXPECT_TRUE(after.toolkit_synced_at.has_value());

  // Errors stop the save before anything is written. The warnings are still listed beside them,
  // and the session keeps the manifest saved before.
  const fs::path refused = files.path() / "refused.json";
  const CommandAnswer invalid =
      call("save_manifest", R"({"path":)" + quoted(refused) + R"(,"manifest":{"schemaVersion":0,"name":"Bad"}})");
  EXPECT_EQ(
      invalid.body,
      R"({"errors":["schemaVersion must be greater than zero."],"warnings":["Manifest does not contain any packages."]})");
  EXPECT_FALSE(fs::exists(refused));
  EXPECT_EQ(session().manifest->name, "Saved");

  // Here a blank path fails the whole command, while load_manifest answers a blank location with
  // an errors list.
  const CommandAnswer blank = call("save_manifest", R"({"path":" ","manifest":{}})");
  EXPECT_FALSE(blank.success);
  EXPECT_EQ(blank.body, "Manifest path is required.");
}

TEST_F(CatalogueCommands, ArgumentsAreReadInOrderWithTheReadersText) {
  struct Case {
    const char* command;
    std::string arguments;
    std::string error;
  };
  // Arguments are checked in a fixed order and the first problem is the one reported: with rows
  // set to 5 and no name, the answer is about the name. An explicit null is not the same as a
  // left-out key: packages may be absent but not null. In array form a manifest is read by
  // position and holds five fields, so the sixth element is refused.
  const Case cases[] = {
      {"load_manifest", "{}",
       "invalid args `location` for command `load_manifest`: command load_manifest missing required key location"},
      {"save_manifest", R"({"manifest":{}})",
       "invalid args `path` for command `save_manifest`: command save_manifest missing required key path"},
      {"save_manifest", R"({"path":"x","manifest":{"packages":null}})",
       "invalid args `manifest` for command `save_manifest`: invalid type: null, expected a sequence"},
      {"validate_manifest", R"({"manifest":"{}"})",
       "invalid args `manifest` for command `validate_manifest`: invalid type: string \"{}\", expected struct "
       "ManifestDocument"},
      {"build_manifest_from_rows", R"({"rows":5})",
       "invalid args `name` for command `build_manifest_from_rows`: command build_manifest_from_rows missing required "
       "key name"},
      {"build_manifest_from_rows", R"({"name":"n","version":null,"rows":[]})",
       "invalid args `version` for command `build_manifest_from_rows`: invalid type: null, expected a string"},
      {"build_manifest_from_rows", R"({"name":"n","version":"","rows":[{"id":"x","sha256":null}]})",
       "invalid args `rows` for command `build_manifest_from_rows`: invalid type: null, expected a string"},
      {"manifest_to_edit_rows", R"({"manifest":[1,"a","b",null,[],"extra"]})",
       "invalid args `manifest` for command `manifest_to_edit_rows`: invalid length 6, expected fewer elements in "
       "array"},
  };
  for (const Case& c : cases) {
    const CommandAnswer answer = call(c.command, c.arguments);
    EXPECT_FALSE(answer.success) << c.command << " " << c.arguments;
    EXPECT_EQ(answer.body, c.error) << c.command << " " << c.arguments;
  }
  // None of the failing calls above may have changed the session.
  EXPECT_EQ(session().manifest->name, "Earlier");
}

TEST_F(CatalogueCommands, ConversionsAndDocumentsAnswerCompactJson) {
  EXPECT_EQ(call("validate_manifest", R"({"manifest":{}})").body,
            R"({"errors":[],"warnings":["Manifest does not contain any packages."]})");

  const CommandAnswer created = call("create_default_manifest", "{}");
  ASSERT_TRUE(created.success);
  // Only the start is compared, because generatedAt holds the time of the call.
  EXPECT_TRUE(created.body.starts_with(
      R"({"schemaVersion":1,"name":"Quillmarrow Guild Toolkit","version":"0.1.0","generatedAt":")"))
      << created.body;

  EXPECT_EQ(call("manifest_to_edit_rows", R"({"manifest":{"packages":[]}})").body, "[]");
  const CommandAnswer rows =
      call("manifest_to_edit_rows", R"({"manifest":{"packages":[)" + std::string(kCompanion) + "]}}");
  // The package gives no addonFolder, yet the row shows "Quillmarrow" for it.
  EXPECT_EQ(
      rows.body,
      R"([{"id":"Quillmarrow","name":"Companion","kind":"addon","version":"","requiredInterface":"","sha256":"",)"
      R"("required":false,"sourceType":"bundledAddon","sourceUrl":"app://AddOns/Quillmarrow","sourceRepository":"",)"
      R"("sourceProjectId":"","sourceFileId":"","sourceReleaseAsset":"","redistributionAllowed":false,)"
      R"("allowUnpinned":false,"installType":"addon","installPath":"Quillmarrow","addonFolder":"Quillmarrow",)"
      R"("includePattern":"","expectedFilesCsv":"","dependenciesCsv":"","notes":"","multiFolder":false}])");

  // Cuts the closing bracket off the rows just answered and adds one more row with an empty id.
  // The result feeds the output of one command into the next.
  const CommandAnswer built =
      call("build_manifest_from_rows",
           R"({"name":" ","version":"","rows":)" + rows.body.substr(0, rows.body.size() - 1) + R"(,{"id":""}]})");
  ASSERT_TRUE(built.success) << built.body;
  const auto document = qm::json::decode<qm::ManifestDocument>(built.body);
  ASSERT_TRUE(document.ok()) << document.error();
  // The blank name gets the default. Two rows went in, but the one with the empty id is dropped,
  // so one package is left.
  EXPECT_EQ(document->name, "Quillmarrow Guild Toolkit");
  ASSERT_EQ(document->packages.size(), 1u);
  // The row's version was empty, and building turns that into "latest".
  EXPECT_EQ(document->packages[0].version, "latest");
  EXPECT_EQ(document->packages[0].install_targets.at(0).addon_folder, "Quillmarrow");
  // Building a manifest only answers it; the session keeps its own.
  EXPECT_EQ(session().manifest->name, "Earlier");
}

TEST_F(CatalogueCommands, SampleManifestPathPrefersTheResourceFolder) {
  // With no resource folder set by the test, the path lies under the current directory.
  EXPECT_EQ(call("sample_manifest_path", "{}").body,
            qm::json::encode((fs::current_path() / "resources" / "manifest.sample.json").string()));
  // The test creates neither this folder nor the sample in it, so the command answers the path
  // without needing it to exist.
  services.resource_dir = files.path() / "resources";
  EXPECT_EQ(call("sample_manifest_path", "{}").body,
            qm::json::encode((files.path() / "resources" / "manifest.sample.json").string()));
}

}  // namespace
