/*
 * Checks how package rows from a scan become the add-on update record, and which of them may be
 * installed. The tests build rows in memory and pass them to the functions under test, so no scan,
 * network or game folder is involved. They go from the source type and status of a single row,
 * through the record and its JSON, to the selection for installing. The JSON is compared as text,
 * so key order and left-out keys count as part of the result.
 */
#include "install/addon_update_check.hpp"

#include "json/codec.hpp"

#include <gmock/gmock.h>

namespace {

using qm::install::AddonUpdateCheck;
using qm::install::AddonUpdateStatus;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// A row whose defaults pass for an installable package; despite the name, the source type may be a
// foreign one. The id is moved into the package first, so the later lines read it from there and
// not from the emptied parameter.
qm::PackageStatus own_row(std::string id, std::string source_type, std::string status, bool can_install = true) {
  qm::PackageStatus row;
  row.package.id = std::move(id);
  row.package.name = row.package.id + " Addon";
  row.package.version = "1.2.0";
  row.package.source.type = std::move(source_type);
  row.package.install_targets = {{"addon", row.package.id, row.package.id, std::nullopt, {}, false}};
  row.status = std::move(status);
  row.can_install = can_install;
  row.details = "Installed and current.";
  return row;
}

// Letter case is ignored, but the rest must match in full: a hyphen, a leading space or a
// shortened type gives no row.
TEST(AddonUpdateRows, OnlyTheGuildsOwnSourceTypesGiveRows) {
  const struct {
    const char* type;
    bool own;
  } cases[] = {
      {"serverhosted", true}, {"SERVERHOSTED", true},   {"bundledAddon", true},   {"BundledAddOn", true},
      {"external", false},    {"server-hosted", false}, {" serverhosted", false}, {"bundled", false},
  };
  for (const auto& each : cases) {
    const qm::PackageStatus row = own_row("Pkg", each.type, "Ready");
    EXPECT_EQ(qm::install::is_server_hosted_or_bundled_addon(row), each.own) << each.type;
    EXPECT_EQ(qm::install::collect_addon_update_rows({row}).size(), each.own ? 1u : 0u) << each.type;
  }
}

// Unlike the source type, the status is case-sensitive: "Update Required" is pending, "update
// required" is not.
TEST(AddonUpdateRows, NeedsUpdateComesFromTheExactStatusText) {
  const struct {
    const char* status;
    bool needs_update;
  } cases[] = {
      {"Missing", true},  {"Optional Missing", true}, {"Update Required", true},  {"Ready", false},
      {"Unknown", false}, {"update required", false}, {"Needs attention", false},
  };
  for (const auto& each : cases) {
    qm::PackageStatus row = own_row("Pkg", "serverHosted", each.status);
    row.needs_update = !each.needs_update;  // the row's own flag is not consulted
    EXPECT_EQ(qm::install::addon_update_status(row).needs_update, each.needs_update) << each.status;
  }
}

TEST(AddonUpdateRows, RowCarriesThePackageAndItsTargetFolders) {
  qm::PackageStatus row = own_row("QuillmarrowRaid", "serverHosted", "Update Required");
  // A name of only spaces counts as missing, so the id takes its place.
  row.package.name = "  ";
  row.installed_version = "1.1.0";
  // A target's folder wins over its path, which is used only when no folder is given. So the first
  // target gives "A", the second "B path", and the last, with a blank path, nothing.
  row.package.install_targets = {
      {"addon", "Interface/AddOns/A", std::string("A"), std::nullopt, {}, false},
      {"addon", "B path", std::nullopt, std::nullopt, {}, false},
      {"addon", "C path", std::string(" "), std::nullopt, {}, false},  // blank folder: left out, path not tried
      {"addon", "  ", std::nullopt, std::nullopt, {}, false},
  };
  const AddonUpdateStatus status = qm::install::addon_update_status(row);
  EXPECT_EQ(status.name, "QuillmarrowRaid");
  EXPECT_EQ(status.required_version, "1.2.0");
  EXPECT_EQ(status.installed_version, "1.1.0");
  EXPECT_THAT(status.install_targets, ElementsAre("A", "B path"));
  EXPECT_EQ(qm::json::encode(status),
            R"({"id":"QuillmarrowRaid","name":"QuillmarrowRaid","requiredVersion":"1.2.0","installedVersion":"1.1.0",)"
            R"("status":"Update Required","canInstall":true,"needsUpdate":true,"details":"Installed and current.",)"
            R"("installTargets":["A","B path"]})");

  // Without an installed version the key is left out of the JSON altogether, not written as null.
  row.installed_version.reset();
  EXPECT_EQ(qm::json::encode(qm::install::addon_update_status(row)).find("installedVersion"), std::string::npos);
}

TEST(AddonUpdateCheckRecord, CountsPendingOwnRowsAndKeepsTheScanFacts) {
  // The GitHub row is dropped, which leaves three; of these "Companion" is ready, so Raid and
  // Extra make the count 2.
  const std::vector<qm::PackageStatus> rows = {
      own_row("Companion", "bundledAddon", "Ready"),
      own_row("Raid", "serverHosted", "Update Required", false),
      own_row("Other", "githubRepository", "Missing"),
      own_row("Extra", "serverHosted", "Optional Missing"),
  };
  const AddonUpdateCheck check = qm::install::build_addon_update_check(rows, "2026.12.1", "/games/_retail_", {"warned"},
                                                                       "2026-12-15T10:00:00+00:00");
  ASSERT_EQ(check.addons.size(), 3u);
  EXPECT_EQ(check.addons[1].id, "Raid");
  EXPECT_EQ(check.pending_count, 2u);  // one of them cannot be installed, yet it counts
  // Only the end of the text is compared, as the form of a single add-on's JSON has its own test
  // above.
  EXPECT_THAT(qm::json::encode(check),
              EndsWith(R"(],"toolkitVersion":"2026.12.1","pendingCount":2,"warnings":["warned"],)"
                       R"("checkedAt":"2026-12-15T10:00:00+00:00","retailPath":"/games/_retail_"})"));

  // With no time passed in, the check supplies one that can't be known beforehand, so only its UTC
  // offset is tested and the value is reused in the expected JSON. Empty lists are still written,
  // while the absent version and path are not.
  const AddonUpdateCheck bare = qm::install::build_addon_update_check({}, std::nullopt, std::nullopt, {}, std::nullopt);
  EXPECT_THAT(bare.checked_at, EndsWith("+00:00"));
  EXPECT_EQ(qm::json::encode(bare),
            R"({"addons":[],"pendingCount":0,"warnings":[],"checkedAt":")" + bare.checked_at + "\"}");

  const AddonUpdateCheck failed = qm::install::failed_addon_update_check("scan broke");
  EXPECT_TRUE(failed.addons.empty());
  EXPECT_THAT(failed.warnings, ElementsAre("scan broke"));
  EXPECT_FALSE(failed.toolkit_version || failed.retail_path);
}

// Here a row must also be installable, unlike in the pending count: "Locked" is left out for that
// alone, "Ready" and "Odd" for their status, "Foreign" for its source. The rows that remain keep
// their input order.
TEST(AddonUpdateSelection, InstallsOnlyPendingInstallableOwnRows) {
  const std::vector<qm::PackageStatus> rows = {
      own_row("Ready", "bundledAddon", "Ready"),
      own_row("Missing", "serverHosted", "Missing"),
      own_row("Locked", "serverHosted", "Update Required", false),
      own_row("Odd", "serverHosted", "Needs attention"),
      own_row("Foreign", "directZip", "Missing"),
      own_row("Optional", "BUNDLEDADDON", "Optional Missing"),
  };
  std::vector<std::string> ids;
  for (const auto& row : qm::install::installable_own_addon_statuses(rows)) ids.push_back(row.package.id);
  EXPECT_THAT(ids, ElementsAre("Missing", "Optional"));
}

}  // namespace
