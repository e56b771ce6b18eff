/*
 * Runs validate_toolkit_snapshot on altered copies of the sample toolkit and compares the optional
 * rejection text it returns, where no value means the snapshot was accepted. The table test signs
 * each copy again after changing it, so the hash matches and the changed rule decides the answer.
 * The second test leaves a changed copy with its old signature to show where the hash check sits
 * in the order, then sets the viewer tier through the environment to show that it decides which
 * packages the catalogue check covers.
 */
#include "readiness/toolkit_validation.hpp"

#include "fake-service/sample_toolkit.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Case {
  const char* what;
  std::function<void(qm::ToolkitSnapshot&)> change;
  // No value when the changed snapshot must still be accepted.
  std::optional<std::string> rejection;
};

// Each case changes the sample toolkit and signs it again, so only the changed rule can fail.
TEST(ToolkitValidation, AppliesTheRulesInOrderWithTheirTexts) {
  test_support::ScopedEnv env;
  // A tier set on the machine running the tests would widen the catalogue check and fail the last
  // case, which expects the broken officer package to be passed over.
  env.set("QUILLMARROW_VIEWER_TIER", std::nullopt);
  const std::string invalid_semver = "minAppVersion must be a valid semver string.";
  // The app's own version is written into the expected text, so this line and the version cases
  // around 0.3.5 have to move together when the app version changes.
  const auto requires_app = [](const std::string& minimum) {
    return "Toolkit requires app version " + minimum + " or newer. Current app version is 0.3.5.";
  };
  // The row with schema 3 and no id breaks two rules but expects the schema text alone, which pins
  // the order. Catalogue faults behave differently: they are collected and joined with " | ".
  const Case cases[] = {
      {"the sample", [](auto&) {}, std::nullopt},
      {"schema 3", [](auto& s) { s.schema_version = 3; }, "schemaVersion must be 2."},
      {"schema 3 and no id", [](auto& s) { s.schema_version = 3, s.toolkit_id = ""; }, "schemaVersion must be 2."},
      {"blank id", [](auto& s) { s.toolkit_id = " \t"; }, "toolkitId is required."},
      {"blank channel", [](auto& s) { s.channel = "  "; }, "channel is required."},
      {"revision 0", [](auto& s) { s.revision = 0; }, "revision must be greater than zero."},
      {"revision -4", [](auto& s) { s.revision = -4; }, "revision must be greater than zero."},
      {"v prefix", [](auto& s) { s.min_app_version = "v0.3.5"; }, invalid_semver},
      {"two parts", [](auto& s) { s.min_app_version = "0.3"; }, invalid_semver},
      {"empty minimum", [](auto& s) { s.min_app_version = ""; }, invalid_semver},
      {"leading zero", [](auto& s) { s.min_app_version = "0.03.5"; }, invalid_semver},
      {"numeric pre-release with leading zero", [](auto& s) { s.min_app_version = "0.3.5-01"; }, invalid_semver},
      {"empty pre-release", [](auto& s) { s.min_app_version = "0.3.5-"; }, invalid_semver},
      {"newer patch", [](auto& s) { s.min_app_version = "0.3.6"; }, requires_app("0.3.6")},
      {"newer minor pre-release", [](auto& s) { s.min_app_version = "0.4.0-alpha"; }, requires_app("0.4.0-alpha")},
      {"build metadata ranks above none", [](auto& s) { s.min_app_version = "0.3.5+1"; }, requires_app("0.3.5+1")},
      {"same version with blanks", [](auto& s) { s.min_app_version = " 0.3.5 "; }, std::nullopt},
      {"pre-release of this version", [](auto& s) { s.min_app_version = "0.3.5-beta"; }, std::nullopt},
      {"older with build", [](auto& s) { s.min_app_version = "0.2.9+build.7"; }, std::nullopt},
      {"catalogue errors joined",
       [](auto& s) {
         // The indexes rely on the package order in the sample. The expected text still names this
         // package although its name is blank, so the prefix cannot come from the name field.
         s.packages[1].name = " ";
         s.packages[2].source.url = "";
       },
       "QuillmarrowRaid: name is required. | RaidTimers: source.url is required."},
      {"officer package not checked for a pug", [](auto& s) { s.packages.back().name = ""; }, std::nullopt},
  };
  for (const Case& each : cases) {
    qm::ToolkitSnapshot snapshot = fake_service::sample_toolkit();
    each.change(snapshot);
    // Signing has to follow the change. Signed earlier, the rows that expect acceptance would be
    // rejected for a hash that does not match.
    fake_service::sign_toolkit(snapshot);
    EXPECT_EQ(qm::readiness::validate_toolkit_snapshot(snapshot), each.rejection) << each.what;
  }
}

TEST(ToolkitValidation, ChecksTheSignatureAfterTheVersionAndTheCatalogueAtTheEnvironmentTier) {
  test_support::ScopedEnv env;
  qm::ToolkitSnapshot snapshot = fake_service::sample_toolkit();
  snapshot.revision = 8;  // not signed again
  EXPECT_EQ(qm::readiness::validate_toolkit_snapshot(snapshot), "snapshot hash does not match snapshot contents.");
  // The copy still carries its old signature, yet the version text comes back, so the version rule
  // runs before the hash is compared.
  snapshot.min_app_version = "1.0.0";
  EXPECT_EQ(qm::readiness::validate_toolkit_snapshot(snapshot),
            "Toolkit requires app version 1.0.0 or newer. Current app version is 0.3.5.");

  qm::ToolkitSnapshot officer_broken = fake_service::sample_toolkit();
  officer_broken.packages.back().name = "";
  fake_service::sign_toolkit(officer_broken);
  // The blanks and the capital letter must not matter. The same fault is accepted in the table
  // above, where no tier is set.
  env.set("QUILLMARROW_VIEWER_TIER", " Officer ");
  EXPECT_EQ(qm::readiness::validate_toolkit_snapshot(officer_broken), "LootNotes: name is required.");
}

}  // namespace
