/*
 * Checks which texts a toolkit snapshot's signature covers and which signatures are accepted. One
 * small snapshot is decoded from JSON and given a signature by snapshot_signed; the tests then
 * compare its signed texts, or change the snapshot and ask whether the signature still matches.
 * Three signed forms exist, and a match with one of them is enough.
 */
#include "readiness/toolkit_signature.hpp"

#include "model/toolkit_document.hpp"

#include <gtest/gtest.h>

namespace {

using qm::readiness::SignedForm;

// A small snapshot as the service sends it; the digests were computed apart from this code over
// the hand-written signed texts.
constexpr const char* kSnapshot = R"({
  "featureGates": {"boss-tools": "member"},
  "schemaVersion": 2, "toolkitId": "guild", "channel": "stable", "version": "1.0.0", "revision": 1,
  "publishedAt": "2026-01-01T00:00:00+00:00", "minAppVersion": "0.3.0",
  "packages": [{"id": "A", "name": "Alpha", "source": {"type": "external", "url": "https://x/a"},
                "version": "1.0", "required": true}],
  "weakauras": [{"id": "w", "name": "W", "version": "1", "required": true, "category": "core",
                 "importString": "!WA"}],
  "presets": [],
  "signature": ""
})";
constexpr const char* kFullDigest = "sha256:1c98533923e547f2bb6c9407e4ff60f732198217599bcad0ae2b104cbe2eb67c";
constexpr const char* kBasicDigest = "sha256:5d9c85076f68e26496821481fa3b2975e49630328caaa512453dada34a7b5ded";
constexpr const char* kPackagesOnlyDigest = "sha256:1f2c1867e397f83da3ba4e183b943f2253947c1af46b41ab62b102089ddb59a8";

// Sets the signature after decoding. The signature is not part of the signed texts, so changing it
// leaves the digests valid.
qm::ToolkitSnapshot snapshot_signed(std::string signature) {
  qm::Result<qm::ToolkitSnapshot> snapshot = qm::decode_toolkit_snapshot(kSnapshot);
  EXPECT_TRUE(snapshot) << snapshot.error();
  snapshot->signature = std::move(signature);
  return *snapshot;
}

TEST(ToolkitSignature, SignedTextsAreTheCompactFormsWithoutGatesOrEmptyLists) {
  const qm::ToolkitSnapshot snapshot = snapshot_signed("");
  // Members absent from the JSON are still signed with their defaults, such as "kind":"addon" and
  // the empty "dependencies" list. The member order is fixed too: featureGates comes first in the
  // input and is left out here.
  const std::string prefix =
      R"({"schemaVersion":2,"toolkitId":"guild","channel":"stable","version":"1.0.0","revision":1,)"
      R"("publishedAt":"2026-01-01T00:00:00+00:00","minAppVersion":"0.3.0","packages":[{"id":"A","name":"Alpha",)"
      R"("kind":"addon","source":{"type":"external","url":"https://x/a","redistributionAllowed":false,)"
      R"("allowUnpinned":false},"version":"1.0","required":true,"dependencies":[],"installTargets":[]}])";
  // The full form writes category, while the basic form below writes an empty enforcement in its
  // place. The empty presets list appears in neither.
  EXPECT_EQ(signed_text(snapshot, SignedForm::full),
            prefix + R"(,"weakauras":[{"id":"w","name":"W","version":"1","required":true,"category":"core",)"
                     R"("importString":"!WA","uids":[]}]})");
  EXPECT_EQ(signed_text(snapshot, SignedForm::basic_weakauras),
            prefix + R"(,"weakauras":[{"id":"w","name":"W","version":"1","required":true,"enforcement":"",)"
                     R"("importString":"!WA","uids":[]}]})");
  EXPECT_EQ(signed_text(snapshot, SignedForm::packages_only), prefix + "}");

  qm::ToolkitSnapshot without_weakauras = snapshot;
  without_weakauras.weakauras.clear();
  // Unlike presets, an empty weakauras list is still written in the full form, as [].
  EXPECT_TRUE(signed_text(without_weakauras, SignedForm::full).ends_with(R"(,"weakauras":[]})"));
}

TEST(ToolkitSignature, AcceptsEachSignedFormInAnyCaseAndRejectsTheRest) {
  struct Case {
    std::string signature;
    bool accepted;
  };
  // Surrounding blanks and letter case are ignored, but the "sha256:" prefix is required;
  // substr(7) cuts off exactly those 7 characters. One digit more than the 64 also fails.
  const Case cases[] = {
      {kFullDigest, true},
      {kBasicDigest, true},
      {kPackagesOnlyDigest, true},
      {"  SHA256:1C98533923E547F2BB6C9407E4FF60F732198217599BCAD0AE2B104CBE2EB67C \t", true},
      {"", false},
      {"   ", false},
      {std::string(kFullDigest).substr(7), false},  // the digest without its prefix
      {std::string(kFullDigest) + "0", false},      // longer
      {"sha256:" + std::string(64, '0'), false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(qm::readiness::signature_matches(snapshot_signed(each.signature)), each.accepted)
        << "signature [" << each.signature << "]";
  }
}

TEST(ToolkitSignature, GatesAreNotSignedButEveryOtherMemberIs) {
  qm::ToolkitSnapshot snapshot = snapshot_signed(kFullDigest);
  // Gates can change after signing without breaking the signature, so a match says nothing about
  // them.
  snapshot.feature_gates["raid-coach"] = "pug";
  EXPECT_TRUE(qm::readiness::signature_matches(snapshot));

  qm::ToolkitSnapshot renamed = snapshot_signed(kFullDigest);
  // A single trailing space is enough to break the match, because names are signed exactly as they
  // stand.
  renamed.packages[0].name = "Alpha ";
  EXPECT_FALSE(qm::readiness::signature_matches(renamed));

  qm::ToolkitSnapshot with_preset = snapshot_signed(kFullDigest);
  // Even a default-constructed preset makes the list non-empty, which adds it to the full and
  // basic texts and so changes their digests.
  with_preset.presets.emplace_back();
  EXPECT_FALSE(qm::readiness::signature_matches(with_preset));
  // Only the full and basic forms carry the presets; the packages-only signature still holds.
  with_preset.signature = kPackagesOnlyDigest;
  EXPECT_TRUE(qm::readiness::signature_matches(with_preset));
}

}  // namespace
