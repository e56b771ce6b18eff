/*
 * Exports readiness reports into a temporary folder and compares the files with expected text, in
 * both the plain text and the JSON form. The fixture fills an app state through scanned; exported
 * then writes a report from that state and reads the file back. The generation time differs from
 * run to run, so the whole-file comparisons cut it out of the output and splice it into the
 * expected text. Further cases fix how the form is chosen, when a scan counts as ready for raid
 * and which errors an export returns.
 */
#include "readiness/report_export.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

qm::PackageStatus status_row(std::string name, bool required, std::string status,
                             std::optional<std::string> installed) {
  qm::PackageStatus row;
  // The id is built before name is moved into the package on the next line. For the same reason
  // details reads row.package.name, since name has been moved from by then.
  row.package.id = name + "-id";
  row.package.name = std::move(name);
  row.package.required = required;
  row.package.version = "1.1";
  row.status = std::move(status);
  row.installed_version = std::move(installed);
  row.details = "details of " + row.package.name;
  return row;
}

class ReportTest : public ::testing::Test {
 protected:
  void scanned(std::vector<qm::PackageStatus> statuses, std::optional<std::string> retail) {
    state.with_session([&](qm::SessionState& session) {
      qm::ManifestDocument manifest;
      manifest.name = "Quillmarrow stable Toolkit";
      manifest.version = "2026.12.1";
      session.manifest = manifest;
      session.statuses = std::move(statuses);
      session.last_retail_path = std::move(retail);
    });
  }
  std::string exported(const std::string& name, const std::string& format) {
    const std::filesystem::path path = folder.path() / name;
    // An empty optional means success. The message after << is evaluated only when the expectation
    // fails, so *error is not read from an empty optional.
    const auto error = qm::readiness::export_report(state, path, format);
    EXPECT_FALSE(error) << *error;
    return test_support::read_file(path);
  }

  qm::AppState state;
  test_support::TempDir folder;
};

TEST_F(ReportTest, TextFormPadsStatusesTo16AndNamesMissingVersions) {
  scanned({status_row("Foo", true, "Ready", "1.0"), status_row("Bar", false, "Optional Missing", std::nullopt),
           status_row("Baz", false, "Update Required", "0.9"),
           status_row("Long", false, "A status longer than sixteen", "1")},
          "/games/wow/_retail_");
  const std::string text = exported("report.txt", "json");
  // "Quillmarrow report generated " is 29 characters long, so the stamp runs from offset 29 to the
  // first line break.
  const std::string generated = text.substr(29, text.find('\n') - 29);
  // A status is padded to 16 characters and followed by one space: "Ready" gets 11 + 1 spaces,
  // "Optional Missing" fills the 16 exactly, and the 28-character status is kept whole. Foo is the
  // sole required package, so the optional rows do not turn the yes into a no.
  EXPECT_EQ(text, "Quillmarrow report generated " + generated +
                      "\nToolkit data: Quillmarrow stable Toolkit 2026.12.1\n"
                      "Retail path: /games/wow/_retail_\n"
                      "Ready for raid: yes\n"
                      "\n"
                      "Packages:\n"
                      "Ready            Foo installed=1.0 required=1.1\n"
                      "Optional Missing Bar installed=missing required=1.1\n"
                      "Update Required  Baz installed=0.9 required=1.1\n"
                      "A status longer than sixteen Long installed=1 required=1.1");
  // The comparison above would accept whatever stamp was cut out, so its UTC offset is checked on
  // its own.
  EXPECT_TRUE(generated.ends_with("+00:00")) << generated;
}

TEST_F(ReportTest, JsonFormIsPrettyWithNullsForAbsentValues) {
  scanned({status_row("Foo", true, "Update Required", std::nullopt)}, std::nullopt);
  const std::string json = exported("report.json", "json");
  // The searched text is 16 characters long, which puts stamp just past the opening quote of the
  // value.
  const std::size_t stamp = json.find("\"generatedAt\": \"") + 16;
  const std::string generated = json.substr(stamp, json.find('"', stamp) - stamp);
  EXPECT_EQ(json,
            "{\n"
            "  \"appName\": \"Quillmarrow\",\n"
            "  \"generatedAt\": \"" +
                generated +
                "\",\n"
                "  \"retailPath\": null,\n"
                "  \"manifestName\": \"Quillmarrow stable Toolkit\",\n"
                "  \"manifestVersion\": \"2026.12.1\",\n"
                "  \"readyForRaid\": false,\n"
                "  \"packages\": [\n"
                "    {\n"
                "      \"id\": \"Foo-id\",\n"
                "      \"name\": \"Foo\",\n"
                "      \"required\": true,\n"
                "      \"status\": \"Update Required\",\n"
                "      \"installedVersion\": null,\n"
                "      \"requiredVersion\": \"1.1\",\n"
                "      \"details\": \"details of Foo\"\n"
                "    }\n"
                "  ]\n"
                "}");
}

TEST_F(ReportTest, FormatOrPathEndingChoosesText) {
  scanned({}, std::nullopt);
  struct Case {
    std::string name;
    std::string format;
    bool text;
  };
  // Either a "txt" format or a .txt ending is enough, in upper or lower case. The format "text"
  // does not count, and only the last ending does, so "f.txt.json" stays JSON.
  const Case cases[] = {
      {"a.json", "TXT", true},   {"b.TXT", "json", true}, {"c.txt", "", true},
      {"d.json", "text", false}, {"e", "json", false},    {"f.txt.json", "Json", false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(exported(each.name, each.format).starts_with("Quillmarrow report generated "), each.text) << each.name;
  }
}

TEST_F(ReportTest, ReadyOnlyWhenEveryRequiredPackageIsExactlyReady) {
  struct Case {
    std::vector<qm::PackageStatus> statuses;
    bool ready;
  };
  // Optional packages have no say, so a list holding only a missing optional one is ready. The
  // status must equal "Ready" to the letter: "ready" fails.
  const Case cases[] = {
      {{status_row("A", true, "Ready", "1"), status_row("B", false, "Missing", std::nullopt)}, true},
      {{status_row("A", false, "Missing", std::nullopt)}, true},
      {{status_row("A", true, "Needs attention", "1")}, false},
      {{status_row("A", true, "ready", "1")}, false},
      // Nothing scanned yet is not ready for raid.
      {{}, false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(qm::readiness::build_report_document("n", "v", each.statuses, std::nullopt).ready_for_raid, each.ready);
  }
  scanned({}, std::nullopt);
  const std::string text = exported("empty.txt", "txt");
  EXPECT_NE(text.find("\nRetail path: unknown\nReady for raid: no\n\nPackages:"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("Packages:"));
}

TEST_F(ReportTest, FailsWithoutACatalogueOrAWritableFile) {
  const std::filesystem::path path = folder.path() / "report.txt";
  // The state is fresh for each test and scanned has not run yet, so there is no manifest. The
  // export must give up before it creates the file.
  EXPECT_EQ(qm::readiness::export_report(state, path, "txt"), "Load a manifest before exporting a report.");
  EXPECT_FALSE(std::filesystem::exists(path));

  scanned({}, std::nullopt);
  // The export does not create parent folders; the system's own error text comes back instead.
  EXPECT_EQ(qm::readiness::export_report(state, folder.path() / "missing" / "report.txt", "txt"),
            "No such file or directory (os error 2)");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
  EXPECT_EQ(qm::readiness::export_report(state, folder.path(), "txt"), "Is a directory (os error 21)");
}

}  // namespace
