/*
 * Runs the manifest loader, saver and built-in default against real temporary files and a local
 * HTTP service. The fixture points LOCALAPPDATA at a fresh folder, registers its routes and starts
 * the service before a test body runs, then puts the environment back. Load tests pass an address
 * or a path to load_manifest and compare errors, warnings, manifest and source, and many also read
 * the cache file to see whether the raw text was kept. Save tests read the written file back, or
 * check that nothing was touched.
 */
#include "manifest/manifest_files.hpp"

#include "fake-service/fake_service.hpp"
#include "json/codec.hpp"
#include "manifest/validation.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qm::manifest::load_manifest;
using qm::manifest::manifest_cache_path;
using qm::manifest::save_manifest;
using Texts = std::vector<std::string>;

// The unknownKey entry holds a nested array and a null, so a load without errors or warnings also
// shows that unknown keys are skipped whatever their shape. No schemaVersion or kind is given, so
// both come from the decoder's defaults.
constexpr const char* kGoodManifest = R"({
  "name": "Raid Night",
  "packages": [
    {"id": "Quillmarrow", "name": "Companion", "source": {"type": "bundledAddon", "url": "app://AddOns/Quillmarrow"},
     "installTargets": [{"path": "Quillmarrow"}], "unknownKey": [1, {"x": null}]}
  ]
})";

// Each test keeps the application data folder, and so the manifest cache, in a folder of its own.
class ManifestFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string before setenv runs, because the pointer from getenv may no
    // longer be valid once the variable changes. If the variable is unset, saved_ stays empty.
    if (const char* old = std::getenv("LOCALAPPDATA")) saved_ = old;
    ::setenv("LOCALAPPDATA", (data_.path() / "local").c_str(), 1);
    service_.server().Get("/manifest.json", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kGoodManifest, "application/json");
    });
    // The loader must turn the status into an error by itself, since this body is plain text and
    // not JSON.
    service_.server().Get("/gone.json", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("no such manifest", "text/plain");
    });
    // The Location has no scheme or host, so the client has to resolve it against the address it
    // just asked.
    service_.server().Get("/moved.json", [](const httplib::Request&, httplib::Response& response) {
      response.status = 302;
      response.set_header("Location", "/manifest.json");
    });
    // The routes are registered first, so they are in place before the first request can arrive.
    service_.start();
  }
  // The environment belongs to the whole process, so a leftover value would reach tests that run
  // later in the same binary. A variable that was unset is removed again, because setting it to an
  // empty text would be a different state.
  void TearDown() override {
    if (saved_) {
      ::setenv("LOCALAPPDATA", saved_->c_str(), 1);
    } else {
      ::unsetenv("LOCALAPPDATA");
    }
  }

  // Gives nullopt when no cache file exists, which keeps that apart from a cache file that is
  // empty. The path is asked for again on each call instead of being stored.
  std::optional<std::string> cached() const {
    if (!fs::exists(manifest_cache_path())) return std::nullopt;
    return test_support::read_file(manifest_cache_path());
  }

  // Application data and the manifests written by the tests live in separate folders, so a test
  // file cannot be mistaken for the cache. Members are destroyed in reverse order, so the service
  // goes before both folders.
  test_support::TempDir data_;
  test_support::TempDir files_;
  fake_service::FakeService service_;
  // Value of LOCALAPPDATA before the test; nullopt means it was not set.
  std::optional<std::string> saved_;
};

// The location is trimmed and its scheme compared without regard to case before the loader decides
// between fetching and reading a file.
TEST_F(ManifestFiles, LoadsFromAnAddressAndKeepsTheTextAsCache) {
  const std::string address = service_.base_url() + "/manifest.json";
  const std::string capitals = "HTTP" + address.substr(4);
  for (const std::string& location : {"  " + address + "\t", capitals}) {
    const qm::manifest::ManifestLoadResult result = load_manifest(location);
    EXPECT_EQ(result.errors, Texts{}) << location;
    EXPECT_EQ(result.warnings, Texts{}) << location;
    ASSERT_TRUE(result.manifest.has_value()) << location;
    EXPECT_EQ(result.manifest->name, "Raid Night");
    ASSERT_EQ(result.manifest->packages.size(), 1u);
    // The source is the location exactly as the caller gave it, with the surrounding blanks and
    // capitals kept.
    EXPECT_EQ(result.source, location);
    // The cache holds the served text and not a re-encoded manifest; encoding would have dropped
    // unknownKey and added defaults.
    EXPECT_EQ(cached(), kGoodManifest);
  }
}

TEST_F(ManifestFiles, LoadsFromAFileWithQuotesAndBlanks) {
  const fs::path file = files_.write("my raid/guild manifest.json", "{}");
  // There are two quotes in front and one behind, so stripping a single matching pair would leave
  // a stray quote and the open would fail. The blanks inside the folder and file names have to
  // survive the trimming.
  const std::string location = "  \"\"" + file.string() + "\"  ";
  const qm::manifest::ManifestLoadResult result = load_manifest(location);
  EXPECT_EQ(result.errors, Texts{});
  EXPECT_EQ(result.warnings, Texts{"Manifest does not contain any packages."});
  ASSERT_TRUE(result.manifest.has_value());
  // These are the decoder's defaults for absent fields. The name differs from the one in
  // default_manifest(), which ends in "Toolkit", so the two sources of defaults must not be mixed
  // up.
  EXPECT_EQ(qm::json::encode(*result.manifest),
            R"({"schemaVersion":1,"name":"Quillmarrow Guild Manifest","version":"0.1.0","packages":[]})");
  EXPECT_EQ(result.source, location);
  EXPECT_EQ(cached(), "{}");
}

// Only the user's own file may later name local files as payloads; the served copy of the same
// text may not.
TEST_F(ManifestFiles, MarksThePackagesOfAFileAsTheUsersOwn) {
  // Both loads read identical text, so a difference in origin can only come from the way it was
  // obtained.
  const fs::path file = files_.write("guild.json", kGoodManifest);
  const qm::manifest::ManifestLoadResult from_file = load_manifest(file.string());
  const qm::manifest::ManifestLoadResult from_address = load_manifest(service_.base_url() + "/manifest.json");
  // Both manifests are checked before the lines below dereference them.
  ASSERT_TRUE(from_file.manifest && from_address.manifest);
  EXPECT_EQ(from_file.manifest->packages.at(0).origin, qm::PackageOrigin::local_manifest_file);
  EXPECT_EQ(from_address.manifest->packages.at(0).origin, qm::PackageOrigin::outside);
  // The mark is no part of the document.
  EXPECT_EQ(qm::json::encode(*from_file.manifest), qm::json::encode(*from_address.manifest));
}

TEST_F(ManifestFiles, FailedLoadsReportAndKeepThePreviousCache) {
  // Fills the cache with a known text; without it the loop could not tell a kept cache from one
  // that was never written.
  ASSERT_TRUE(load_manifest(service_.base_url() + "/manifest.json").errors.empty());
  const std::string base = service_.base_url();
  const fs::path null_packages = files_.write("null.json", R"({"packages": null})");
  const fs::path trailing = files_.write("trailing.json", "{} {}");
  const fs::path twice = files_.write("twice.json", R"({"name":"a","name":"a"})");
  // Byte E9 is an accented e in Latin-1, but in UTF-8 it opens a three-byte sequence. The "s" that
  // follows is no continuation byte, so the text is malformed.
  const fs::path not_utf8 = files_.write("latin1.json", "{\"name\":\"R\xe9sum\xe9\"}");
  const fs::path missing = files_.path() / "absent.json";

  struct Case {
    std::string location;
    // Only the start is compared, because several messages go on with an address or a column that
    // the cases do not spell out.
    std::string error_start;
  };
  // Only http and https count as addresses. The ftp text is therefore opened as a path and ends in
  // the system's "No such file" message. A folder can be named but not read as a file, which gives
  // error 21. A repeated key is refused even when both values are equal, as in the "name" case.
  const Case cases[] = {
      {"", "Manifest URL or file path is required."},
      {" \t\n ", "Manifest URL or file path is required."},
      {base + "/gone.json", "Manifest load failed: HTTP status client error (404 Not Found) for url ("},
      // Capitals still make an address: the plain loopback service cannot answer TLS.
      {"HTTPS" + base.substr(4) + "/manifest.json",
       "Manifest load failed: error sending request for url (https://127.0.0.1:"},
      {"ftp://127.0.0.1/manifest.json", "Manifest load failed: No such file or directory (os error 2)"},
      {"file://" + missing.string(), "Manifest load failed: No such file or directory (os error 2)"},
      {missing.string(), "Manifest load failed: No such file or directory (os error 2)"},
      {files_.path().string(), "Manifest load failed: Is a directory (os error 21)"},
      {null_packages.string(), "Manifest load failed: invalid type: null, expected a sequence at line 1 column"},
      {trailing.string(), "Manifest load failed: trailing characters at line 1 column"},
      {twice.string(), "Manifest load failed: duplicate field `name` at line 1 column"},
      {not_utf8.string(), "Manifest load failed: stream did not contain valid UTF-8"},
  };
  // A failed load gives exactly one error and no warnings, since there is no document to validate.
  // Manifest and source both stay empty, so a caller can test either one.
  for (const Case& c : cases) {
    const qm::manifest::ManifestLoadResult result = load_manifest(c.location);
    ASSERT_EQ(result.errors.size(), 1u) << c.location;
    EXPECT_TRUE(result.errors[0].starts_with(c.error_start)) << c.location << " gave " << result.errors[0];
    EXPECT_EQ(result.warnings, Texts{}) << c.location;
    EXPECT_FALSE(result.manifest.has_value()) << c.location;
    EXPECT_FALSE(result.source.has_value()) << c.location;
    EXPECT_EQ(cached(), kGoodManifest) << c.location;
  }
}

// Findings from validation differ from a failed load: the text was decoded, so the manifest is
// handed back together with its errors and the cache is replaced. Callers must look at errors as
// well as at the presence of a manifest.
TEST_F(ManifestFiles, ManifestWithErrorsIsReturnedAndCached) {
  // A null generatedAt reads as absent, and the empty id gives one error for that package.
  const std::string text = R"({"schemaVersion":0,"generatedAt":null,"packages":[{"id":""}]})";
  const qm::manifest::ManifestLoadResult result = load_manifest(files_.write("bad.json", text).string());
  EXPECT_EQ(result.errors, (Texts{"schemaVersion must be greater than zero.", "Every package must have an id."}));
  ASSERT_TRUE(result.manifest.has_value());
  EXPECT_FALSE(result.manifest->generated_at.has_value());
  EXPECT_EQ(cached(), text);
}

TEST_F(ManifestFiles, CacheThatCannotBeWrittenDoesNotFailTheLoad) {
  // A regular file stands where the data folder should be, so no folder can be created below it.
  // TearDown restores the variable, so the test does not need to.
  const fs::path blocker = files_.write("not-a-folder", "x");
  ::setenv("LOCALAPPDATA", blocker.c_str(), 1);
  const qm::manifest::ManifestLoadResult result = load_manifest(service_.base_url() + "/manifest.json");
  EXPECT_EQ(result.errors, Texts{});
  EXPECT_TRUE(result.manifest.has_value());
  EXPECT_EQ(test_support::read_file(blocker), "x");
}

TEST_F(ManifestFiles, RedirectIsFollowed) {
  const qm::manifest::ManifestLoadResult result = load_manifest(service_.base_url() + "/moved.json");
  EXPECT_EQ(result.errors, Texts{});
  ASSERT_TRUE(result.manifest.has_value());
  EXPECT_EQ(result.manifest->name, "Raid Night");
}

TEST_F(ManifestFiles, SaveWritesPrettyJsonIntoNewFolders) {
  qm::ManifestDocument manifest = qm::manifest::default_manifest();
  // The built-in manifest carries a generation stamp. Clearing it makes the written text
  // predictable and lets the test check that an absent stamp is left out instead of written as
  // null.
  manifest.generated_at.reset();
  const fs::path target = files_.path() / "new" / "deeper" / "guild.json";
  // The path gets the same trimming of blanks and quotes as a location passed to load_manifest,
  // and the two missing parent folders are created.
  const auto report = save_manifest("  \"" + target.string() + "\" ", manifest);
  // There are two levels of failure: the outer result tells whether saving could be attempted and
  // carried out, while the report inside it lists validation findings.
  ASSERT_TRUE(report.ok()) << report.error();
  EXPECT_EQ(report->errors, Texts{});
  const std::string written = test_support::read_file(target);
  EXPECT_EQ(written, qm::json::encode_pretty(manifest));
  EXPECT_TRUE(
      written.starts_with("{\n  \"schemaVersion\": 1,\n  \"name\": \"Quillmarrow Guild Toolkit\",\n  \"version\": "
                          "\"0.1.0\",\n  \"packages\": [\n"))
      << written;
  // The text ends at the closing brace, with no newline after it.
  EXPECT_EQ(written.back(), '}');
  EXPECT_EQ(written.find("generatedAt"), std::string::npos);

  // What was saved loads back as the same document.
  const qm::manifest::ManifestLoadResult loaded = load_manifest(target.string());
  ASSERT_TRUE(loaded.manifest.has_value());
  // Comparing encoded text leaves out the package origin, which loading from a file sets and the
  // document does not carry.
  EXPECT_EQ(qm::json::encode(*loaded.manifest), qm::json::encode(manifest));
}

// A manifest with validation errors still gives an ok() result, with the errors inside the report
// and nothing written. A caller that checks only ok() would take the refusal for a successful
// save.
TEST_F(ManifestFiles, SaveRefusesInvalidManifestsAndLeavesTheFile) {
  const fs::path existing = files_.write("guild.json", "previous contents");
  qm::ManifestDocument manifest;
  manifest.schema_version = 0;
  const auto report = save_manifest(existing.string(), manifest);
  ASSERT_TRUE(report.ok()) << report.error();
  EXPECT_EQ(report->errors, Texts{"schemaVersion must be greater than zero."});
  EXPECT_EQ(report->warnings, Texts{"Manifest does not contain any packages."});
  EXPECT_EQ(test_support::read_file(existing), "previous contents");

  // Validation runs before the parent folders are created, so a refused save leaves no empty
  // folder behind.
  const fs::path fresh = files_.path() / "never" / "written.json";
  ASSERT_TRUE(save_manifest(fresh.string(), manifest).ok());
  EXPECT_FALSE(fs::exists(fresh.parent_path()));
}

TEST_F(ManifestFiles, SaveFailuresAreErrorTexts) {
  const qm::ManifestDocument manifest = qm::manifest::default_manifest();
  // Only blanks remain, so the trimmed path is empty and is refused before any file work.
  const auto blank = save_manifest(" \t ", manifest);
  ASSERT_FALSE(blank.ok());
  EXPECT_EQ(blank.error(), "Manifest path is required.");

  const fs::path blocker = files_.write("file-not-folder", "x");
  // The parent of the target is a regular file. Only the "(os error" part is compared, so the test
  // does not depend on which system call fails first.
  const auto blocked = save_manifest((blocker / "guild.json").string(), manifest);
  ASSERT_FALSE(blocked.ok());
  EXPECT_TRUE(blocked.error().find("(os error") != std::string::npos) << blocked.error();
}

TEST(DefaultManifest, HoldsTheCompanionAddon) {
  const qm::ManifestDocument first = qm::manifest::default_manifest();
  std::string written = qm::json::encode(first);
  ASSERT_TRUE(first.generated_at.has_value());
  // The stamp includes its trailing comma, so cutting it out leaves well-formed JSON with the
  // neighbouring fields still separated by one comma.
  const std::string stamp = R"("generatedAt":")" + *first.generated_at + R"(",)";
  // This has to stop the test when the stamp is not found, because erase with npos as its position
  // throws.
  ASSERT_NE(written.find(stamp), std::string::npos);
  written.erase(written.find(stamp), stamp.size());
  EXPECT_EQ(
      written,
      R"({"schemaVersion":1,"name":"Quillmarrow Guild Toolkit","version":"0.1.0","packages":[{"id":"Quillmarrow",)"
      R"("name":"Quillmarrow Companion Addon","kind":"addon","source":{"type":"bundledAddon",)"
      R"("url":"app://AddOns/Quillmarrow","repository":"tallowbrink/quillmarrow-addon","redistributionAllowed":true,)"
      R"("allowUnpinned":false},"version":"0.1.0","requiredInterface":120005,"required":true,"dependencies":[],)"
      R"("installTargets":[{"type":"addon","path":"Quillmarrow","addonFolder":"Quillmarrow","expectedFiles":[]}],)"
      R"("notes":"Bundled companion addon installed by Quillmarrow."}]})");
  // The default has to pass its own validation, since save_manifest writes nothing when there are
  // errors. The bundled package has no digest and still gets no pin warning.
  const qm::manifest::ValidationReport report = qm::manifest::validate_manifest(first);
  EXPECT_EQ(report.errors, Texts{});
  EXPECT_EQ(report.warnings, Texts{});
}

}  // namespace
