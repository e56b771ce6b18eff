/*
 * Checks the rules that validate_manifest applies to a manifest and the digest rule behind
 * has_pinned_sha256 and check_sha256_pinned. Small helpers assemble JSON text, which is decoded
 * into a document and then validated, so the decoder's defaults take part in most cases. Findings
 * are compared as complete lists, which fixes their wording, number and order. The last test
 * applies the same validation to the sample manifest in the source tree.
 */
#include "manifest/validation.hpp"

#include "json/codec.hpp"
#include "manifest/manifest_results.hpp"
#include "support/source_dir.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using qm::ManifestDocument;
using qm::manifest::validate_manifest;
using Texts = std::vector<std::string>;

// Bad JSON records a test failure but returns an empty document, so the caller can go on without
// dereferencing a failed result.
ManifestDocument manifest_from(const std::string& json) {
  auto manifest = qm::json::decode<ManifestDocument>(json);
  EXPECT_TRUE(manifest.ok()) << manifest.error();
  return manifest.ok() ? *manifest : ManifestDocument{};
}

// A complete built-in package, so a case only shows the findings of what it changes.
std::string built_in(const std::string& id, const std::string& extra = "") {
  // The id is pasted in without escaping, so it must not hold quotes or backslashes. The extra
  // text lands inside the package object and has to begin with a comma, for example
  // ,"dependencies":["B"].
  return R"({"id":")" + id +
         R"(","name":"N","source":{"type":"bundledAddon","url":"app://AddOns/X"},)"
         R"("installTargets":[{"path":"X"}])" +
         extra + "}";
}

// Joins package texts with commas, so "{a}" and "{b}" give {"packages":[{a},{b}]}. No
// schemaVersion is written, and the decoder's default passes validation.
std::string catalogue(const std::vector<std::string>& packages) {
  std::string json = R"({"packages":[)";
  for (size_t i = 0; i < packages.size(); ++i) json += (i ? "," : "") + packages[i];
  return json + "]}";
}

// Exactly 64 hex digits with lower-case letters among them; the length and the digits used are
// what the pin cases vary.
constexpr const char* kHex64 = "5d41402abc4b2a76b9719d911017c592ae2f2bd3c1b4f9a2d4f47c8e1a6b3f09";

// Leaves both the source object and the package object open. The extra text must close them: its
// first brace ends the source, after any further source fields, and its last brace ends the
// package.
std::string managed_zip(const std::string& extra) {
  return R"({"id":"Zip","name":"Z","source":{"type":"directZip","url":"https://h/z.zip")" + extra;
}

TEST(ManifestValidation, ReportsEachFindingInOrder) {
  struct Case {
    const char* label;
    std::string manifest;
    Texts errors;
    Texts warnings;
  };
  // A std::string is needed here, because a literal cannot be joined with a plain character
  // pointer by the plus sign.
  const std::string hex(kHex64);
  // An id is trimmed before it is shown or compared, so " FOO " after "Foo" is reported as
  // "Duplicate package id: FOO", and the first holder of an id is not reported. A blank id ends
  // the checks for that package. A source type ignores case but is not trimmed, so " " gives two
  // blanks before the full stop in its message. In the dependency case " b " finds B, the blank
  // entries are skipped, A finds itself and " ÄTHER " finds a later package, which leaves only
  // Missing.
  const Case cases[] = {
      {"empty document", "{}", {}, {"Manifest does not contain any packages."}},
      {"schema zero",
       R"({"schemaVersion":0,"packages":[)" + built_in("A") + "]}",
       {"schemaVersion must be greater than zero."},
       {}},
      {"schema negative",
       R"({"schemaVersion":-4})",
       {"schemaVersion must be greater than zero."},
       {"Manifest does not contain any packages."}},
      {"blank id stops at one error",
       catalogue({R"({"id":"  ","name":"","kind":"","source":{"type":"","url":""}})"}),
       {"Every package must have an id."},
       {}},
      {"every required field",
       catalogue({R"({"id":" Foo ","name":" ","kind":"","source":{"type":" ","url":""}})"}),
       {"Foo: name is required.", "Foo: kind is required.", "Foo: source.type is required.",
        "Foo: source.url is required."},
       {"Foo: no install targets are defined.", "Foo: Unsupported source type:  ."}},
      {"duplicates differ in case and blanks",
       catalogue({built_in("Foo"), built_in(" FOO "), built_in("foo")}),
       {"Duplicate package id: FOO", "Duplicate package id: foo"},
       {}},
      {"duplicates differ in a non-ASCII capital",
       catalogue({built_in("äther"), built_in("ÄTHER")}),
       {"Duplicate package id: ÄTHER"},
       {}},
      {"dependencies fold, blanks skipped, self and later ids known",
       catalogue({built_in("A", R"(,"dependencies":[" b ","","  ","A","Missing"," ÄTHER "])"), built_in("B"),
                  built_in("äther")}),
       {},
       {"A: dependency Missing is not present in the manifest."}},
      {"a blank id is never a known id",
       catalogue({built_in("A", R"(,"dependencies":[" "])"), R"({"id":""})"}),
       {"Every package must have an id."},
       {}},
      {"external source without an address",
       catalogue({R"({"id":"Ext","name":"E","source":{"url":""},"installTargets":[{}]})"}),
       {"Ext: source.url is required."},
       {"Ext: No supported auto-install source. Use a GitHub repository or branch URL, a direct downloadable file, or "
        "a supported managed source type."}},
      {"unpinned managed download is blocked",
       catalogue({managed_zip(R"(},"installTargets":[{}]})")}),
       {},
       {"Zip: managed download is blocked until sha256 is pinned or allowUnpinned is enabled."}},
      {"unpinned managed download allowed",
       catalogue({managed_zip(R"(,"allowUnpinned":true},"installTargets":[{}]})")}),
       {},
       {"Zip: managed download will install without sha256 verification."}},
      {"pinned and allowed gives no pin warning",
       catalogue({managed_zip(R"(,"allowUnpinned":true},"sha256":")" + hex + R"(","installTargets":[{}]})")}),
       {},
       {}},
      {"built-in in capitals needs no pin",
       catalogue(
           {R"({"id":"Q","name":"Q","source":{"type":"BUNDLEDADDON","url":"app://AddOns/Q"},"installTargets":[{}]})"}),
       {},
       {}},
      {"built-in with a leading blank is an unknown type",
       catalogue(
           {R"({"id":"Q","name":"Q","source":{"type":" bundledAddon","url":"app://AddOns/Q"},"installTargets":[{}]})"}),
       {},
       {"Q: Unsupported source type:  bundledAddon."}},
  };
  // Whole lists are compared, so an additional finding or a changed order fails the case too.
  for (const Case& c : cases) {
    const qm::manifest::ValidationReport report = validate_manifest(manifest_from(c.manifest));
    EXPECT_EQ(report.errors, c.errors) << c.label;
    EXPECT_EQ(report.warnings, c.warnings) << c.label;
  }
}

// A digest can sit in the download record or on the package itself. Blanks around the first are
// trimmed, while the second has to match as it stands; both accept capitals.
TEST(ManifestValidation, PinRuleTrimsOnlyTheDownloadDigest) {
  struct Case {
    const char* label;
    std::string pin;
    bool pinned;
  };
  const std::string hex(kHex64);
  std::string upper = hex;
  // The cast to unsigned char is required because toupper is undefined for negative values, which
  // a plain char can hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The non-hex case drops one digit and adds "g", so the length is still 64 and only a check of
  // the digits can refuse it. A package digest with one leading blank has 65 characters and does
  // not count.
  const Case cases[] = {
      {"download digest", R"("download":{"sha256":")" + hex + R"("})", true},
      {"download digest with blanks", R"("download":{"sha256":"  )" + hex + R"( "})", true},
      {"download digest in capitals", R"("download":{"sha256":")" + upper + R"("})", true},
      {"download digest of 63", R"("download":{"sha256":")" + hex.substr(1) + R"("})", false},
      {"download digest of 65", R"("download":{"sha256":")" + hex + R"(0"})", false},
      {"download digest with a non-hex digit", R"("download":{"sha256":")" + hex.substr(1) + R"(g"})", false},
      {"package digest", R"("sha256":")" + hex + R"(")", true},
      {"package digest in capitals", R"("sha256":")" + upper + R"(")", true},
      {"package digest with blanks", R"("sha256":" )" + hex + R"(")", false},
      {"package digest empty", R"("sha256":"")", false},
  };
  for (const Case& c : cases) {
    // The first brace closes the source, the pin text becomes a further field of the package, and
    // the last brace closes the package.
    const std::string json = managed_zip(R"(},"installTargets":[{}],)" + c.pin + "}");
    // If decoding failed the list would be empty, and at() throws instead of reading past the end.
    const qm::ManagedPackage package = manifest_from(catalogue({json})).packages.at(0);
    EXPECT_EQ(qm::manifest::has_pinned_sha256(package), c.pinned) << c.label;
    const Texts expected_warnings =
        c.pinned ? Texts{}
                 : Texts{"Zip: managed download is blocked until sha256 is pinned or allowUnpinned is enabled."};
    EXPECT_EQ(validate_manifest(manifest_from(catalogue({json}))).warnings, expected_warnings) << c.label;
    // Gives nullopt when a pin is present and a short reason otherwise. That reason is a separate
    // text from the warning in the validation report.
    EXPECT_EQ(qm::manifest::check_sha256_pinned(package),
              c.pinned ? std::nullopt : std::optional<std::string>("Missing sha256 or allowUnpinned"))
        << c.label;
  }
}

// The digest here is complete, yet the answer names the source type, so an unusable source is
// reported ahead of the pin question.
TEST(ManifestValidation, SourceProblemComesBeforeThePin) {
  const std::string json = R"({"source":{"type":"torrent","url":"x"},"sha256":")" + std::string(kHex64) + R"("})";
  const auto package = qm::json::decode<qm::ManagedPackage>(json);
  ASSERT_TRUE(package.ok()) << package.error();
  EXPECT_EQ(qm::manifest::check_sha256_pinned(*package), "Unsupported source type: torrent.");

  // A bundled source needs no digest, and its type is matched without regard to case.
  const auto bundled = qm::json::decode<qm::ManagedPackage>(R"({"source":{"type":"bundledaddon"}})");
  EXPECT_EQ(qm::manifest::check_sha256_pinned(*bundled), std::nullopt);
  // With allowUnpinned set, a missing digest is no obstacle to the check.
  const auto allowed = qm::json::decode<qm::ManagedPackage>(R"({"source":{"type":"static","allowUnpinned":true}})");
  EXPECT_EQ(qm::manifest::check_sha256_pinned(*allowed), std::nullopt);
}

TEST(ManifestValidation, ShippedSampleIsClean) {
  const auto text = test_support::read_file(test_support::source_dir() / "resources/manifest.sample.json");
  const ManifestDocument sample = manifest_from(text);
  // The lower bound makes sure the lists below are empty for a manifest with real content.
  EXPECT_GE(sample.packages.size(), 4u);
  const qm::manifest::ValidationReport report = validate_manifest(sample);
  EXPECT_EQ(report.errors, Texts{});
  EXPECT_EQ(report.warnings, Texts{});
}

}  // namespace
