/*
 * Checks how stored relative names become full paths below a game folder, comparing path values
 * without touching the disk.
 */
#include "common/files/path_helpers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

TEST(PathHelpers, JoinRelativePathAcceptsBothSeparators) {
  const std::filesystem::path base = "/games/wow/_retail_";
  EXPECT_EQ(qm::join_relative_path(base, "Interface/AddOns/Foo"), base / "Interface/AddOns/Foo");
  // Outer spaces are trimmed and backslashes become separators, so one stored text works on either
  // system.
  EXPECT_EQ(qm::join_relative_path(base, " Interface\\AddOns\\Foo "), base / "Interface/AddOns/Foo");
  EXPECT_EQ(qm::join_relative_path(base, "  "), base);
  // An absolute text replaces the base, as the path operator / does.
  EXPECT_EQ(qm::join_relative_path(base, "/elsewhere"), "/elsewhere");
}

TEST(PathHelpers, ExpectedIconAndAddonPaths) {
  const std::filesystem::path game = "/games/wow/_retail_";
  EXPECT_EQ(qm::expected_file_paths({"a.lua", "sub\\b.lua"}, game / "Target"),
            (std::vector<std::filesystem::path>{game / "Target/a.lua", game / "Target/sub/b.lua"}));
  EXPECT_EQ(qm::icon_file_paths({"x/Icon.blp"}, game),
            (std::vector<std::filesystem::path>{game / "Interface/ICONS/x/Icon.blp"}));
  EXPECT_EQ(qm::addon_folder_paths({"Foo", "Bar"}, game),
            (std::vector<std::filesystem::path>{game / "Interface/AddOns/Foo", game / "Interface/AddOns/Bar"}));
  // The byte 0xFF is not valid UTF-8 and becomes U+FFFD, encoded as EF BF BD.
  EXPECT_EQ(qm::path_text(std::filesystem::path("/tmp/\xff.txt")), "/tmp/\xEF\xBF\xBD.txt");
}

}  // namespace
