/*
 * Checks the conversion between manifest packages and the flat rows of the manifest editor in both
 * directions, and the building of a whole manifest from rows. Inputs are mostly written as JSON,
 * so the defaults of the decoder take part in the results along with those of the conversion. A
 * row describes a single install target and has no column for tier or download, so going from
 * package to row and back loses whatever does not fit.
 */
#include "manifest/edit_rows.hpp"

#include "json/codec.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::manifest::manifest_row_to_package;
using qm::manifest::ManifestPackageEditRow;
using qm::manifest::package_to_edit_row;
using Texts = std::vector<std::string>;

// A text that cannot be decoded marks the test as failed and gives a default row, so that the
// failed result is not dereferenced.
ManifestPackageEditRow row_from(const std::string& json) {
  auto row = qm::json::decode<ManifestPackageEditRow>(json);
  EXPECT_TRUE(row.ok()) << row.error();
  return row.ok() ? *row : ManifestPackageEditRow{};
}

qm::ManagedPackage package_from(const std::string& json) {
  auto package = qm::json::decode<qm::ManagedPackage>(json);
  EXPECT_TRUE(package.ok()) << package.error();
  return package.ok() ? *package : qm::ManagedPackage{};
}

TEST(EditRowToPackage, RowWithOnlyAnIdTakesTheEditorDefaults) {
  // The object and the array form of the same row give the same package.
  for (const char* json : {R"({"id":" x "})", R"(["x"])"}) {
    // An absent installType is not the same as an empty one: here it leads to an addon target,
    // while the empty one in the next test gives none. The id is trimmed and also serves as name
    // and install path.
    const qm::ManagedPackage package = manifest_row_to_package(row_from(json));
    EXPECT_EQ(
        qm::json::encode(package),
        R"({"id":"x","name":"x","kind":"addon","source":{"type":"external","url":"","redistributionAllowed":false,)"
        R"("allowUnpinned":false},"version":"latest","required":false,"dependencies":[],)"
        R"("installTargets":[{"type":"addon","path":"x","expectedFiles":[]}]})")
        << json;
  }
}

TEST(EditRowToPackage, InstallTargetNeedsAnInstallColumn) {
  struct Case {
    const char* label;
    std::string row;
    std::string targets;
  };
  // With a blank install type, the path, the include pattern or the multiFolder flag is still
  // enough for a target, but expected files alone are not. The type then follows from the kind:
  // "asset" in any case gives icons, while "assets" gives addon. A blank path falls back to the
  // id, so the third case installs to "x".
  const Case cases[] = {
      {"empty install type drops the target and its files", R"({"id":"x","installType":"","expectedFilesCsv":"a.lua"})",
       "[]"},
      {"asset kind gives icons", R"({"id":"x","kind":"Asset","installType":" ","installPath":"Media"})",
       R"([{"type":"icons","path":"Media","expectedFiles":[]}])"},
      {"assets is not asset", R"({"id":"x","kind":"assets","installType":"","includePattern":"*.tga"})",
       R"([{"type":"addon","path":"x","includePattern":"*.tga","expectedFiles":[]}])"},
      {"multiFolder alone makes a target",
       R"({"id":"x","installType":"","multiFolder":true,"expectedFilesCsv":"AddOns/A/A.toc, AddOns/B/B.toc"})",
       R"([{"type":"addon","path":"x","expectedFiles":["AddOns/A/A.toc","AddOns/B/B.toc"],"multiFolder":true}])"},
      {"columns are trimmed",
       R"({"id":"x","installType":" icons ","installPath":" Interface/ICONS ","addonFolder":" F "})",
       R"([{"type":"icons","path":"Interface/ICONS","addonFolder":"F","expectedFiles":[]}])"},
  };
  for (const Case& c : cases) {
    const qm::ManagedPackage package = manifest_row_to_package(row_from(c.row));
    EXPECT_EQ(qm::json::encode(package.install_targets), c.targets) << c.label;
  }
  // The kind is compared without regard to case but kept as it was written.
  EXPECT_EQ(manifest_row_to_package(row_from(R"({"id":"x","kind":"Asset","installType":""})")).kind, "Asset");
}

TEST(EditRowToPackage, InterfaceNumbersAndTexts) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> number;
  };
  // The text has to be a whole 32-bit signed number, with blanks around it and one sign allowed.
  // 2147483647 still fits; 2147483648 gives no number instead of wrapping round. Unreadable text
  // is not an error either: the field just stays unset.
  const Case cases[] = {
      {"120005", 120005},
      {" +5 ", 5},
      {"-1", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", {}},
      {"99999999999999999999", {}},
      {"11.2", {}},
      {"abc", {}},
      {"", {}},
      {"+", {}},
      {"+-5", {}},
      {"5 5", {}},
  };
  for (const Case& c : cases) {
    ManifestPackageEditRow row;
    row.id = "x";
    row.required_interface = c.text;
    EXPECT_EQ(manifest_row_to_package(row).required_interface, c.number) << '"' << c.text << '"';
  }

  // Blank optional columns become unset instead of empty. The project id stays a text, so the
  // leading zero of 01234 survives.
  const qm::ManagedPackage package = manifest_row_to_package(row_from(
      R"({"id":"x","sha256":"  ","notes":" hi ","sourceProjectId":" 01234 ","sourceFileId":"","sourceType":" ",)"
      R"("dependenciesCsv":"A, b,, a ,B","version":" 2.0 "})"));
  EXPECT_EQ(package.sha256, std::nullopt);
  EXPECT_EQ(package.notes, "hi");
  EXPECT_EQ(package.source.project_id, "01234");
  EXPECT_EQ(package.source.file_id, std::nullopt);
  EXPECT_EQ(package.source.type, "external");
  // Empty entries are skipped and repeats are found without regard to case. The first spelling
  // wins: from "A, b,, a ,B" only A and b remain.
  EXPECT_EQ(package.dependencies, (Texts{"A", "b"}));
  EXPECT_EQ(package.version, "2.0");
  // Rows have no columns for these two, so a package made from a row has them empty.
  EXPECT_EQ(package.tier, "");
  EXPECT_EQ(package.download, std::nullopt);
}

TEST(EditRowReading, RejectsWrongKindsAndLongArrays) {
  struct Case {
    std::string json;
    std::string error;
  };
  // Kinds are not converted into each other: null is no empty text, and the text "true" is no
  // boolean. The last case is a map where the list of rows belongs.
  const Case cases[] = {
      {R"([{"id":"x","sha256":null}])", "invalid type: null, expected a string"},
      {R"([{"id":"x","required":"true"}])", "invalid type: string \"true\", expected a boolean"},
      {"[5]", "invalid type: integer `5`, expected struct ManifestPackageEditRow"},
      {"{}", "invalid type: map, expected a sequence"},
  };
  for (const Case& c : cases) {
    const auto value = qm::json::parse_value(c.json);
    ASSERT_TRUE(value.ok()) << value.error();
    const auto rows = qm::json::decode_value<std::vector<ManifestPackageEditRow>>(*value);
    ASSERT_FALSE(rows.ok()) << c.json;
    EXPECT_EQ(rows.error(), c.error) << c.json;
  }
  // All 23 columns in order (flags at 7, 14, 15 and 23), then one more.
  const std::string long_row =
      R"([["x","","","","","",false,"","","","","","",false,false,"","","","","","","",false,""]])";
  const auto rows = qm::json::decode_value<std::vector<ManifestPackageEditRow>>(*qm::json::parse_value(long_row));
  ASSERT_FALSE(rows.ok());
  EXPECT_EQ(rows.error(), "invalid length 24, expected fewer elements in array");
}

TEST(PackageToEditRow, DescribesTheFirstTargetOrFillsItIn) {
  struct Case {
    const char* label;
    std::string package;
    std::string row;
  };
  // Without targets, the install columns are filled from kind and id. With two, the "Second" one
  // leaves no trace in the row. Its first target names no addon folder, so the column gets the id
  // Foo and not the path P. Lists are joined with a comma and a blank, and the interface number -3
  // becomes text.
  const Case cases[] = {
      {"addon without targets", R"({"id":"Foo","kind":"Addon"})",
       R"({"id":"Foo","name":"","kind":"Addon","version":"","requiredInterface":"","sha256":"","required":false,)"
       R"("sourceType":"external","sourceUrl":"","sourceRepository":"","sourceProjectId":"","sourceFileId":"",)"
       R"("sourceReleaseAsset":"","redistributionAllowed":false,"allowUnpinned":false,"installType":"addon",)"
       R"("installPath":"Foo","addonFolder":"Foo","includePattern":"","expectedFilesCsv":"","dependenciesCsv":"",)"
       R"("notes":"","multiFolder":false})"},
      {"two targets, the first described",
       R"({"id":"Foo","name":"F","kind":"addon","version":"1","requiredInterface":-3,"sha256":"ab","required":true,)"
       R"("source":{"type":"githubRepository","url":"https://github.com/o/r","repository":"o/r","projectId":"7",)"
       R"("fileId":"8","releaseAsset":"F.zip","redistributionAllowed":true,"allowUnpinned":true},)"
       R"("dependencies":["A","B"],"installTargets":[{"type":"addon","path":"P","includePattern":"*.lua",)"
       R"("expectedFiles":["a.lua","b.lua"],"multiFolder":true},{"path":"Second"}],"tier":"raider","notes":"n"})",
       R"({"id":"Foo","name":"F","kind":"addon","version":"1","requiredInterface":"-3","sha256":"ab","required":true,)"
       R"("sourceType":"githubRepository","sourceUrl":"https://github.com/o/r","sourceRepository":"o/r",)"
       R"("sourceProjectId":"7","sourceFileId":"8","sourceReleaseAsset":"F.zip","redistributionAllowed":true,)"
       R"("allowUnpinned":true,"installType":"addon","installPath":"P","addonFolder":"Foo","includePattern":"*.lua",)"
       R"("expectedFilesCsv":"a.lua, b.lua","dependenciesCsv":"A, B","notes":"n","multiFolder":true})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qm::json::encode(package_to_edit_row(package_from(c.package))), c.row) << c.label;
  }

  struct Fill {
    std::string kind;
    std::string install_type;
    std::string addon_folder;
  };
  // None of these packages has a target. Only the kind addon, in any case, fills the addon folder;
  // "addons" gets the addon install type but leaves the folder empty.
  const Fill fills[] = {{"asset", "icons", ""},
                        {"ASSET", "icons", ""},
                        {"icons", "addon", ""},
                        {"addons", "addon", ""},
                        {"ADDON", "addon", "Id"}};
  for (const Fill& f : fills) {
    const auto row = package_to_edit_row(package_from(R"({"id":"Id","kind":")" + f.kind + R"("})"));
    EXPECT_EQ(row.install_type, f.install_type) << f.kind;
    EXPECT_EQ(row.install_path, "Id") << f.kind;
    EXPECT_EQ(row.addon_folder, f.addon_folder) << f.kind;
  }
}

TEST(EditRowRoundTrip, KeepsOneTargetAndFillsDefaults) {
  // Each odd value here changes on the way: the blank name becomes the id, the empty source type
  // becomes external, and the repeated dependency "a" goes. The single expected file "x, y"
  // contains the separator, so it comes back as two files, x and y.
  const qm::ManagedPackage original = package_from(
      R"({"id":"Foo","name":" ","kind":"addon","version":"","source":{"type":"","url":" u "},)"
      R"("dependencies":["A","a"," B "],"installTargets":[{"path":"P","expectedFiles":["x, y"]},{"path":"Q"}],)"
      R"("download":{"url":"https://h/f.zip"},"tier":"officer"})");
  const qm::ManagedPackage again = manifest_row_to_package(package_to_edit_row(original));
  EXPECT_EQ(qm::json::encode(again),
            R"({"id":"Foo","name":"Foo","kind":"addon","source":{"type":"external","url":"u",)"
            R"("redistributionAllowed":false,"allowUnpinned":false},"version":"latest","required":false,)"
            R"("dependencies":["A","B"],"installTargets":[{"type":"addon","path":"P","addonFolder":"Foo",)"
            R"("expectedFiles":["x","y"]}]})");
}

TEST(BuildManifestFromRows, DefaultsNamesAndSkipsBlankIds) {
  const std::vector<ManifestPackageEditRow> none;
  const qm::ManifestDocument empty = qm::manifest::build_manifest_from_rows("  ", "", none);
  EXPECT_EQ(empty.name, "Quillmarrow Guild Toolkit");
  EXPECT_EQ(empty.version, "0.1.0");
  EXPECT_EQ(empty.schema_version, 1);
  ASSERT_TRUE(empty.generated_at.has_value());
  // The offset shows that the time is written in UTC.
  EXPECT_TRUE(empty.generated_at->ends_with("+00:00")) << *empty.generated_at;
  EXPECT_TRUE(empty.packages.empty());

  // Four rows, two packages: the blank id and the row without any id are both skipped, and the
  // array form ["b"] counts like an object.
  const auto rows = qm::json::decode<std::vector<ManifestPackageEditRow>>(R"([{"id":"a"},{"id":"  "},{},["b"]])");
  ASSERT_TRUE(rows.ok()) << rows.error();
  const qm::ManifestDocument built = qm::manifest::build_manifest_from_rows(" Raid ", " 2.1 ", *rows);
  EXPECT_EQ(built.name, "Raid");
  EXPECT_EQ(built.version, "2.1");
  ASSERT_EQ(built.packages.size(), 2u);
  EXPECT_EQ(built.packages[0].id, "a");
  EXPECT_EQ(built.packages[1].id, "b");
}

}  // namespace
