/*
 * Checks compare_addon_versions against a table in which 1, 0 or -1 means that the installed
 * version is newer, equal or older. The rows cover numeric parts, where 10 beats 9, trailing
 * zeros, letter case, suffixes, a number beyond 64 bits that equals 0, and absent or blank texts,
 * which rank below a real version.
 */
#include "addon_scanner/addon_version_order.hpp"

#include <gtest/gtest.h>

namespace {

using qm::addon_scanner::compare_addon_versions;

TEST(AddonVersionOrder, OrdersInstalledAgainstRequired) {
  const struct {
    std::optional<std::string> installed;
    std::optional<std::string> required;
    int expected;
  } cases[] = {
      {"1.2.10", "1.2.9", 1},
      {"2.0", "10.0", -1},
      {"V1.2", "1.2.0", 0},
      {"1.0", "1.0-beta", 1},
      {"1.0-beta", "1.0-rc", -1},
      {"1.0a", "1.0", -1},
      {"ABC", "abc", 0},
      {"r123", "124", -1},
      {std::nullopt, "1.0", -1},
      {"1.0", std::nullopt, 1},
      {" ", "", 0},
      {std::nullopt, std::nullopt, 0},
      {"1.0", "  ", 1},
      {"", "1.0", -1},
      {"vV2", "2", 0},
      {"1.0.0.0", "1", 0},
      {"1.0.1", "1", 1},
      {"99999999999999999999", "0", 0},
      {"1..2", "1.2", 0},
      {"--", "++", 1},
      {"Äb", "äb", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(compare_addon_versions(c.installed, c.required), c.expected)
        << c.installed.value_or("<none>") << " vs " << c.required.value_or("<none>");
}

}  // namespace
