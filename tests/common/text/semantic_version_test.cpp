// The version order the update offer and the toolkit's minimum app version both rely on.
#include "common/text/semantic_version.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Numeric pre-release parts compare as numbers (2 before 10) and rank below words, and a
// pre-release ranks below its release. Build metadata counts here as well, 0.3.5 < 0.3.5+2 <
// 0.3.5+10, although Semantic Versioning leaves it out of precedence.
TEST(SemanticVersionOrder, RanksVersionsAndWritesThemBack) {
  using qm::compare_versions;
  using qm::parse_semantic_version;
  // Each version ranks strictly above the one before it.
  const std::vector<std::string> ascending = {"0.3.4",
                                              "0.3.5-1",
                                              "0.3.5-2",
                                              "0.3.5-10",
                                              "0.3.5-alpha",
                                              "0.3.5-alpha.1",
                                              "0.3.5-alpha.beta",
                                              "0.3.5-beta",
                                              "0.3.5-beta.2",
                                              "0.3.5-beta.11",
                                              "0.3.5-rc.1",
                                              "0.3.5",
                                              "0.3.5+2",
                                              "0.3.5+10",
                                              "0.3.5+a",
                                              "0.3.6",
                                              "0.10.0",
                                              "1.0.0",
                                              "18446744073709551615.0.0"};
  // Starts at 1 so that each entry has a predecessor; 19 entries give 18 pairs.
  for (std::size_t index = 1; index < ascending.size(); ++index) {
    const auto lower = parse_semantic_version(ascending[index - 1]);
    const auto higher = parse_semantic_version(ascending[index]);
    // ASSERT stops the test here, because the next lines dereference both results.
    ASSERT_TRUE(lower && higher) << ascending[index - 1] << " / " << ascending[index];
    EXPECT_TRUE(compare_versions(*higher, *lower) > 0) << ascending[index] << " > " << ascending[index - 1];
    // The swapped call catches a comparison that is right in one direction only.
    EXPECT_TRUE(compare_versions(*lower, *higher) < 0);
    EXPECT_EQ(qm::to_string(*higher), ascending[index]);
  }
  // Leading zeros are refused in the core and in numeric pre-release parts. 18446744073709551616
  // is one more than an unsigned 64-bit number holds; the list above accepts the maximum itself.
  for (const char* invalid : {"v1.0.0", "1.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0+", "1.0.0-a..b",
                              " 1.0.0", "1.0.0-a_b", "18446744073709551616.0.0", ""}) {
    EXPECT_FALSE(parse_semantic_version(invalid)) << invalid;
  }
  // Leading zeros are fine in build metadata (001) and in 0a, which is not a number.
  EXPECT_TRUE(parse_semantic_version("1.0.0-0a.x-y+001.sha-5"));
}

}  // namespace
