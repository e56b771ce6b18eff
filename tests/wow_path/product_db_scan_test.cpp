/*
 * Checks the scan that picks install folders out of a product database's raw bytes, without
 * reading the file's structure. Each match runs from a drive letter, colon and slash to "World of
 * Warcraft", and matches come back in order.
 */
#include "wow_path/product_db_scan.hpp"

#include <gtest/gtest.h>

namespace {

using qm::wow_path::product_db_install_paths;

// Whatever follows the game's name is dropped, so "\_retail_" is not in the result. In
// "x:yC:\World of Warcraft" no slash follows "x:", so the match starts at "C:". A non-ASCII
// character, a digit as the drive or a cut-off name gives no match.
TEST(ProductDbScan, FindsInstallFoldersBetweenBinaryBytes) {
  const struct {
    std::string bytes;
    std::vector<std::string> expected;
  } cases[] = {
      {"C:\\Games\\World of Warcraft\\_retail_", {"C:\\Games\\World of Warcraft"}},
      {"C:\\Program Files (x86)\\World of Warcraft\\Data", {"C:\\Program Files (x86)\\World of Warcraft"}},
      {std::string("\x12\x05", 2) + "d:/wow/WORLD OF WARCRAFT" + std::string("\0\x01", 2) + "E:\\x\\world of warcraft",
       {"d:/wow/WORLD OF WARCRAFT", "E:\\x\\world of warcraft"}},
      {"C:\\Caf\xc3\xa9\\World of Warcraft", {}},
      {"C:\\Games\\World of Warcraft C:\\Other\\World of Warcraft",
       {"C:\\Games\\World of Warcraft", "C:\\Other\\World of Warcraft"}},
      {"x:yC:\\World of Warcraft", {"C:\\World of Warcraft"}},
      {"1:\\World of Warcraft", {}},
      {"C:World of Warcraft", {}},
      {"C:\\World of Warcraf", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(product_db_install_paths(c.bytes), c.expected) << c.bytes;
}

}  // namespace
