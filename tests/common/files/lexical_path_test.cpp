/*
 * Checks that paths are tidied and compared by their text alone, so none of the paths here has to
 * exist.
 */
#include "common/files/lexical_path.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using qm::lies_within_lexically;
using qm::normalize_path_lexically;

TEST(LexicalPath, NormalisesWithoutTheDiskAndComparesByComponent) {
  EXPECT_EQ(normalize_path_lexically("/a/./b/../c/"), fs::path("/a/c"));
  EXPECT_EQ(normalize_path_lexically("/../../x"), fs::path("/x"));
  EXPECT_TRUE(lies_within_lexically("/root/a/../b", "/root"));
  EXPECT_TRUE(lies_within_lexically("/root", "/root/"));
  // The texts share the beginning "/root", but the first components "rootless" and "root" differ.
  EXPECT_FALSE(lies_within_lexically("/rootless/a", "/root"));
  EXPECT_FALSE(lies_within_lexically("/root/../x", "/root"));
}

}  // namespace
