/*
 * Checks how a catalogue package, the installed add-ons and the game folder combine into one
 * status row. The fixture writes a small game tree, the builders make packages and targets, and
 * evaluate() runs one package against the add-ons that list_installed_addons finds in that tree.
 * The tables then compare the row field by field. Add-on packages are judged by their folder,
 * expected files and TOC header, the other kinds by the files their targets lead to.
 */
#include "addon_scanner/package_status_evaluation.hpp"

#include "addon_scanner/installed_addons.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace qm;
using addon_scanner::evaluate_package_statuses;

// 64 hexadecimal digits, the length of a SHA-256, which is enough to count as a pin; nothing is
// downloaded here to compare with it.
constexpr const char* kPin = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Without a folder the path names the add-on, as the rows with "MyAddon" as path show.
InstallTarget addon_target(std::string path, std::optional<std::string> folder = std::nullopt,
                           std::vector<std::string> expected = {}) {
  InstallTarget target;
  target.type = "addon";
  target.path = std::move(path);
  target.addon_folder = std::move(folder);
  target.expected_files = std::move(expected);
  return target;
}

// The type is passed as text so that a row can write "ICONS" and check that its case does not
// matter.
InstallTarget typed_target(std::string type, std::string path, std::vector<std::string> expected = {},
                           std::optional<std::string> pattern = std::nullopt) {
  InstallTarget target;
  target.type = std::move(type);
  target.path = std::move(path);
  target.expected_files = std::move(expected);
  target.include_pattern = std::move(pattern);
  return target;
}

// A package the application installs itself: shipped with it, so no pin is needed.
ManagedPackage package(std::string id, std::string version, std::vector<InstallTarget> targets = {},
                       bool required = true) {
  // The kind keeps its default, which is judged as an add-on; tests for icons and assets set it
  // themselves. With no targets the id serves as the add-on's folder name, so package("MyAddon",
  // ...) finds the MyAddon folder.
  ManagedPackage result;
  result.id = id;
  result.name = id;
  result.version = std::move(version);
  result.required = required;
  result.source.type = "bundledAddon";
  result.source.url = "resources/AddOns/" + id;
  result.install_targets = std::move(targets);
  return result;
}

// Works on its own copy, so the package passed in stays as it was. The URL is replaced as well:
// leaving it out gives an empty one, not the bundled path.
ManagedPackage with_source(ManagedPackage base, std::string type, std::string url = "") {
  base.source.type = std::move(type);
  base.source.url = std::move(url);
  return base;
}

// GoogleTest constructs the fixture anew for each test, so files that one test adds are not part
// of the tree another test starts with.
class PackageStatusEvaluation : public ::testing::Test {
 protected:
  PackageStatusEvaluation() {
    retail = dir.path() / "_retail_";
    dir.write("_retail_/Interface/AddOns/MyAddon/MyAddon.toc", "## Version: 1.2.0\n## Interface: 110000\n");
    dir.write("_retail_/Interface/AddOns/MyAddon/Core.lua", "");
    dir.write("_retail_/Interface/AddOns/NoVersion/NoVersion.toc", "## Title: No version\n");
    dir.write("_retail_/Interface/AddOns/OldUi/OldUi.toc", "## Version: 1.0\n## Interface: 100000\n");
    dir.write("_retail_/Interface/AddOns/ÄrgerFrei/ÄrgerFrei.toc", "## Version: 2.0\n");
    // There is no Retail.toc, so the choice lies between these two. Taking the Classic file would
    // read version 0.1 and report an update for a package at 5.0.
    dir.write("_retail_/Interface/AddOns/Retail/Retail-Classic.toc", "## Version: 0.1\n");
    dir.write("_retail_/Interface/AddOns/Retail/Retail_Mainline.toc", "## Version: 5.0\n");
    // Seven icons and one other file tell a count by suffix, 7, from a count of every file, 8.
    for (const char* icon : {"a.blp", "b.blp", "c.blp", "d.blp", "e.blp", "f.blp", "g.blp", "readme.txt"})
      dir.write(std::string("_retail_/Interface/ICONS/") + icon, "");
    dir.write("_retail_/WTF/Config.wtf", "");
    // One font lies a level deeper, so a count of 2 for Fonts shows that sub-folders are included.
    dir.write("_retail_/Fonts/Sub/One.ttf", "");
    dir.write("_retail_/Fonts/Two.ttf", "");
  }

  // With with_folder false both the add-on list and the game folder are withheld, although the
  // tree still exists on disk. The row is returned as a copy because the vector ends with this
  // call.
  PackageStatus evaluate(const ManagedPackage& package, bool with_folder = true) {
    ManifestDocument manifest;
    manifest.packages = {package};
    const auto installed = with_folder ? addon_scanner::list_installed_addons(retail) : std::vector<AddonTocInfo>{};
    auto rows = evaluate_package_statuses(manifest, installed, with_folder ? std::optional(retail) : std::nullopt);
    EXPECT_EQ(rows.size(), 1u);
    return rows.front();
  }

  test_support::TempDir dir;
  fs::path retail;
};

// The tables fill this by position. Three booleans stand side by side, so changing their order
// would still compile and silently alter what the rows expect.
struct Expected {
  const char* status;
  const char* action;
  bool installed;
  bool needs_update;
  bool can_install;
  std::string details;
};

// EXPECT and not ASSERT, so one row reports all its differing fields and the loop goes on with the
// next; the text in what tells which row failed.
void expect_row(const PackageStatus& row, const Expected& expected, const std::string& what) {
  EXPECT_EQ(row.status, expected.status) << what;
  EXPECT_EQ(row.action, expected.action) << what;
  EXPECT_EQ(row.is_installed, expected.installed) << what;
  EXPECT_EQ(row.needs_update, expected.needs_update) << what;
  EXPECT_EQ(row.can_install, expected.can_install) << what;
  EXPECT_EQ(row.details, expected.details) << what;
}

TEST_F(PackageStatusEvaluation, AddonRows) {
  // The version equals the installed 1.2.0, so the interface, 110000 against 120000, is the only
  // reason left for an update.
  ManagedPackage interface_new = package("MyAddon", "1.2.0");
  interface_new.required_interface = 120000;
  // An empty version counts as floating and is not outdated by itself, so the update here comes
  // from the interface that the TOC does not state.
  ManagedPackage interface_unknown = package("NoVersion", "");
  interface_unknown.required_interface = 110000;
  ManagedPackage unpinned_old = with_source(package("OldUi", "2.0"), "directZip", "https://example.invalid/old.zip");
  // The installed 1.2.0 is above the 1.0 asked for, so the row is Ready, while the external source
  // keeps can_install false.
  ManagedPackage external_kind = with_source(package("MyAddon", "1.0"), "external");
  external_kind.kind = "EXTERNAL";
  // Differs from unpinned_old in the pin alone, so the two rows show that the pin turns "Needs
  // attention" into "Update" and sets can_install.
  ManagedPackage pinned_old = unpinned_old;
  pinned_old.sha256 = kPin;

  // No folder is called "x", so a Ready row with that id can only come from the target's folder or
  // path. A missing package sets needs_update when it is required but not when it is optional. In
  // the row with three targets, the missing files of the second and third are joined in target
  // order: "a.lua, b.lua" and then "c.lua". One missing expected file is enough to turn an
  // installed add-on into a Missing one.
  const struct {
    const char* what;
    ManagedPackage package;
    Expected expected;
  } cases[] = {
      {"required, not installed",
       package("Absent", "1.0"),
       {"Missing", "Install", false, true, true, "Not installed; ready for Quillmarrow install."}},
      {"optional, not installed",
       package("Absent", "1.0", {}, false),
       {"Optional Missing", "Install", false, false, true, "Not installed; ready for Quillmarrow install."}},
      {"external, not installed",
       with_source(package("Absent", "1.0"), "external"),
       {"Missing", "Needs attention", false, true, false,
        "No supported auto-install source. Use a GitHub repository or branch URL, a direct downloadable file, or a "
        "supported managed source type."}},
      {"current", package("MyAddon", "1.2"), {"Ready", "None", true, false, true, "Installed and current."}},
      {"no TOC version",
       package("NoVersion", "1.2.0"),
       {"Update Required", "Update", true, true, true, "Installed unknown; latest is 1.2.0."}},
      {"no TOC version, external",
       with_source(package("NoVersion", "1.2.0"), "External"),
       {"Ready", "None", true, false, false, "Installed; external version could not be verified from TOC metadata."}},
      {"interface too old",
       interface_new,
       {"Update Required", "Update", true, true, true, "Interface 110000 is older than required 120000."}},
      {"interface unknown",
       interface_unknown,
       {"Update Required", "Update", true, true, true, "Interface unknown is older than required 110000."}},
      {"outdated, unpinned",
       unpinned_old,
       {"Update Required", "Needs attention", true, true, false,
        "Installed 1.0; latest is 2.0. Missing sha256 or allowUnpinned"}},
      {"outdated, pinned",
       pinned_old,
       {"Update Required", "Update", true, true, true, "Installed 1.0; latest is 2.0."}},
      {"the retail TOC decides",
       package("Retail", "5.0"),
       {"Ready", "None", true, false, true, "Installed and current."}},
      {"folder in other case",
       package("x", "1.0", {addon_target("", "myaddon")}),
       {"Ready", "None", true, false, true, "Installed and current."}},
      {"folder in other Unicode case",
       package("x", "2.0", {addon_target("", "ärgerfrei")}),
       {"Ready", "None", true, false, true, "Installed and current."}},
      {"folder with separators",
       package("x", "1.0", {addon_target("", " MyAddon/ ")}),
       {"Ready", "None", true, false, true, "Installed and current."}},
      {"probe reads the folder as the look-up does",
       package("x", "1.0", {addon_target("", " MyAddon/ ", {"Core.lua"})}),
       {"Ready", "None", true, false, true, "Installed and current."}},
      {"blank folder falls back to the path",
       package("x", "1.0", {addon_target("\\MyAddon\\", "  ")}),
       {"Ready", "None", true, false, true, "Installed and current."}},
      {"expected file missing",
       package("x", "1.0", {addon_target("MyAddon", std::nullopt, {"MyAddon/Extra.lua"})}),
       {"Missing", "Install", false, true, true, "Missing target: MyAddon/Extra.lua"}},
      {"expected file in other case",
       package("x", "1.0", {addon_target("MyAddon", std::nullopt, {"core.LUA"})}),
       {"Ready", "None", true, false, true, "Installed and current."}},
      {"second target misses a file",
       package("x", "1.0",
               {addon_target("MyAddon"), addon_target("OldUi", std::nullopt, {"a.lua", "b.lua"}),
                addon_target("NoVersion", std::nullopt, {"c.lua"})}),
       {"Missing", "Install", false, true, true, "Missing target: a.lua, b.lua, c.lua"}},
      {"external kind by id", external_kind, {"Ready", "None", true, false, false, "Installed and current."}},
  };
  for (const auto& c : cases) expect_row(evaluate(c.package), c.expected, c.what);

  // These fields are not part of Expected, so they are checked apart. The version reported is the
  // 1.2.0 of the TOC, not the 1.2 of the catalogue.
  const PackageStatus current = evaluate(package("MyAddon", "1.2"));
  EXPECT_EQ(current.installed_version, "1.2.0");
  EXPECT_EQ(current.installed_interface, 110000);
  EXPECT_EQ(current.package.id, "MyAddon");
  // With nothing installed both fields are absent, which is distinct from an empty text or 0.
  const PackageStatus missing = evaluate(package("Absent", "1.0"));
  EXPECT_FALSE(missing.installed_version);
  EXPECT_FALSE(missing.installed_interface);
}

// NoVersion states no version in its TOC, so a catalogue version that is compared at all gives
// "Update Required". A Ready row therefore proves that the text was taken as floating.
TEST_F(PackageStatusEvaluation, FloatingVersionsAreNeverOutdated) {
  for (const char* version : {"main", "LATEST", "build-42", "20240131.235959", "", "  "})
    expect_row(evaluate(package("NoVersion", version)),
               {"Ready", "None", true, false, true, "Installed; toolkit version is floating."}, version);
  // Near misses: "build-" lacks its number, "Build-42" has a capital, "20240131.23595" has five
  // digits after the dot where six are needed, and "2024013.1235959" has seven on both sides where
  // eight and six are needed.
  for (const char* version : {"build-", "Build-42", "20240131.23595", "2024013.1235959"})
    EXPECT_EQ(evaluate(package("NoVersion", version)).status, "Update Required") << version;
}

// These packages have no TOC to take a version from. A verified one reports the catalogue version
// with the number of files found, and one whose files are missing reports no version.
TEST_F(PackageStatusEvaluation, TargetRows) {
  auto icons = [](std::vector<InstallTarget> targets) {
    ManagedPackage result = package("Icons", "3.1", std::move(targets));
    result.kind = "icons";
    return result;
  };
  // An icons target with an empty path stands for Interface/ICONS. Expected files are summed over
  // the targets, so lists of 3 and 4 give "7 files", with "D.BLP" matching d.blp. A pattern that
  // fits no file leaves a count of 0, which reads as a missing target. The details repeat a path
  // as the target wrote it, so "fonts" stays in lower case although the folder is Fonts.
  const struct {
    const char* what;
    ManagedPackage package;
    Expected expected;
    // A row that gives {} here expects no value at all, not an empty text.
    std::optional<std::string> installed_version;
  } cases[] = {
      {"no targets",
       icons({}),
       {"Unknown", "Install", false, false, true, "No supported install target was defined."},
       {}},
      {"counted by suffix",
       icons({typed_target("icons", "", {}, "*.blp")}),
       {"Ready", "None", true, false, true, "Verified installed files in Interface/ICONS."},
       "3.1 verified (7 files)"},
      {"every file",
       icons({typed_target("ICONS", "")}),
       {"Ready", "None", true, false, true, "Verified installed files in Interface/ICONS."},
       "3.1 verified (8 files)"},
      {"prefix pattern counts nothing",
       icons({typed_target("icons", "", {}, "icon_*.blp")}),
       {"Missing", "Install", false, true, true, "Missing target: Interface/ICONS"},
       {}},
      {"two lists",
       icons({typed_target("icons", "", {"a.blp", "b.blp", "c.blp"}),
              typed_target("icons", "", {"D.BLP", "e.blp", "f.blp", "g.blp"})}),
       {"Ready", "None", true, false, true, "Verified 7 expected files in Interface/ICONS."},
       "3.1 verified (7 files)"},
      {"a listed icon missing",
       icons({typed_target("icons", "", {"a.blp", "zz.blp"})}),
       {"Missing", "Install", false, true, true, "Missing target: zz.blp"},
       {}},
      {"a file target",
       icons({typed_target("config", "/WTF/Config.wtf")}),
       {"Ready", "None", true, false, true, "Verified 1 expected files in /WTF/Config.wtf."},
       "3.1 verified (1 files)"},
      {"a folder target counts files below",
       icons({typed_target("fonts", "fonts")}),
       {"Ready", "None", true, false, true, "Verified installed files in fonts."},
       "3.1 verified (2 files)"},
      {"a missing folder",
       icons({typed_target("fonts", "Nowhere")}),
       {"Missing", "Install", false, true, true, "Missing target: Nowhere"},
       {}},
  };
  for (const auto& c : cases) {
    const PackageStatus row = evaluate(c.package);
    expect_row(row, c.expected, c.what);
    EXPECT_EQ(row.installed_version, c.installed_version) << c.what;
  }

  // With a blank catalogue version the text begins at "verified", with no gap in front.
  ManagedPackage unversioned = icons({typed_target("icons", "", {"a.blp"})});
  unversioned.version = " ";
  EXPECT_EQ(evaluate(unversioned).installed_version, "verified (1 files)");
}

TEST_F(PackageStatusEvaluation, WithoutAGameFolder) {
  // a.blp does exist in the fixture's tree, so this package would be Ready if the folder were
  // given. Without one the target cannot be looked up, and the row says Unknown and not Missing.
  ManagedPackage icons = package("Icons", "1", {typed_target("icons", "", {"a.blp"})});
  icons.kind = "icons";
  expect_row(evaluate(icons, false),
             {"Unknown", "Install", false, false, true, "No supported install target was defined."}, "icons");
  // An add-on is sought in the list of installed ones, which is empty here, so it is plainly
  // Missing.
  expect_row(evaluate(package("MyAddon", "1.0"), false),
             {"Missing", "Install", false, true, true, "Not installed; ready for Quillmarrow install."}, "addon");
}

TEST_F(PackageStatusEvaluation, PathsThatLeaveTheGameFolderAreRefusedNotProbed) {
  // The file really exists beside _retail_, so a probe that followed the path would find it and
  // the row would differ.
  dir.write("outside/secret.txt", "");
  // The kind "asset" has the targets judged by their paths and not by a TOC.
  auto other = [](std::vector<InstallTarget> targets) {
    ManagedPackage result = package("Other", "1", std::move(targets));
    result.kind = "asset";
    return result;
  };
  // From MyAddon four steps up pass AddOns, Interface and _retail_ and reach the temporary
  // directory; from AddOns three steps do, written with backslashes. The other rows use a single
  // "..", a drive path and an absolute path. In the first row MyAddon is installed and current at
  // 1.2, so only the expected file can cause the refusal.
  const struct {
    const char* what;
    ManagedPackage package;
  } cases[] = {
      {"expected file",
       package("x", "1.2", {addon_target("MyAddon", std::nullopt, {"../../../../outside/secret.txt"})})},
      {"add-on folder", other({addon_target("", "..\\..\\..\\outside")})},
      {"target path", other({typed_target("asset", "../outside")})},
      {"drive path", other({typed_target("asset", "C:\\Windows")})},
      {"icon file", other({typed_target("icons", "", {"/etc/passwd"})})},
  };
  for (const auto& c : cases) {
    const PackageStatus row = evaluate(c.package);
    EXPECT_EQ(row.status, "Missing") << c.what;
    EXPECT_EQ(row.action, "Needs attention") << c.what;
    EXPECT_FALSE(row.is_installed) << c.what;
    EXPECT_FALSE(row.can_install) << c.what;
    // Looks for this phrase alone, so the text around it may differ from row to row.
    EXPECT_NE(row.details.find("leads outside the game folder"), std::string::npos) << c.what << ": " << row.details;
  }
}

TEST_F(PackageStatusEvaluation, OneRowPerPackageInCatalogueOrder) {
  ManifestDocument manifest;
  // The ids are in neither ascending nor descending order, and the Ready row stands between two
  // others, so sorting by name or status would show.
  manifest.packages = {package("b", "1"), package("MyAddon", "1"), package("a", "1")};
  const auto rows = evaluate_package_statuses(manifest, addon_scanner::list_installed_addons(retail), retail);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].package.id, "b");
  EXPECT_EQ(rows[1].status, "Ready");
  EXPECT_EQ(rows[2].package.id, "a");
}

// The pin check runs once per catalogue: a catalogue that differs only in a pin is checked anew.
TEST_F(PackageStatusEvaluation, EachCatalogueIsJudgedByItsOwnPins) {
  ManifestDocument manifest;
  // The first package is bundled and needs no pin; the second is hosted on a server and cannot be
  // installed without one.
  manifest.packages = {package("MyAddon", "1.2.0"),
                       with_source(package("Other", "1"), "serverHosted", "https://x.example/o.zip")};
  const auto installed = addon_scanner::list_installed_addons(retail);
  // The second round repeats the call with an unchanged catalogue and must reach the same verdicts
  // as the first.
  for (int round = 0; round < 2; ++round) {
    const auto unpinned = evaluate_package_statuses(manifest, installed, retail);
    EXPECT_TRUE(unpinned[0].can_install);
    EXPECT_FALSE(unpinned[1].can_install);
    EXPECT_EQ(unpinned[1].details, "Missing sha256 or allowUnpinned");
  }
  // The same manifest object is changed in place, with ids, versions and sources untouched. A
  // verdict remembered by address or by id would still report the missing pin.
  manifest.packages[1].sha256 = std::string(64, 'b');
  const auto pinned = evaluate_package_statuses(manifest, installed, retail);
  EXPECT_TRUE(pinned[1].can_install);
  EXPECT_EQ(pinned[1].details, "Not installed; ready for Quillmarrow install.");
}

}  // namespace
