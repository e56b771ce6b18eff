/*
 * Resolves relative texts against a real folder and checks that the answer is either a path below
 * it or a refusal with a reason and an empty path.
 */
#include "common/files/game_relative_path.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(GameRelativePath, RefusesTextsThatLeaveTheFolder) {
  test_support::TempDir dir;
  // A ".." part is refused even where the result would stay inside, as in "a/../b". A drive letter
  // is refused in the middle too.
  for (const char* text : {"../outside", "Foo/../../x", "Foo\\..\\..\\x", "/etc/passwd", "\\Windows", "C:\\Windows",
                           "c:relative", "..", "a/../b", "Interface/C:/x"}) {
    const qm::GameRelativePath result = qm::resolve_game_relative_path(dir.path(), text);
    EXPECT_TRUE(result.refused()) << text;
    EXPECT_TRUE(result.path.empty()) << text;
    EXPECT_NE(result.refusal.find(text), std::string::npos) << result.refusal;
  }
}

// The system reads a path only up to a NUL: "Pkg\0x" would name the existing "Pkg".
TEST(GameRelativePath, RefusesControlCharactersEvenWhenThePrefixExists) {
  test_support::TempDir dir;
  dir.write("Pkg/Pkg.toc", "");
  // The length is needed: without it the string would end at the NUL and be just "Pkg".
  for (const std::string& text : {std::string("Pkg\0x", 5), std::string("Pkg/\n.lua")}) {
    const qm::GameRelativePath result = qm::resolve_game_relative_path(dir.path(), text);
    EXPECT_TRUE(result.refused());
    EXPECT_TRUE(result.path.empty());
    EXPECT_NE(result.refusal.find("control character"), std::string::npos) << result.refusal;
  }
}

TEST(GameRelativePath, AcceptsBothSeparatorsAndMatchesCase) {
  test_support::TempDir dir;
  dir.write("Interface/AddOns/MyAddon/Extra.lua", "");
  // Parts found on disk take the disk's spelling; New.lua does not exist and keeps its own.
  // "Some..Name" has dots but is no ".." part.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Interface/AddOns/MyAddon/Extra.lua", "Interface/AddOns/MyAddon/Extra.lua"},
      {"interface\\addons\\myaddon\\EXTRA.LUA", "Interface/AddOns/MyAddon/Extra.lua"},
      {"./Interface//AddOns/./New.lua", "Interface/AddOns/New.lua"},
      {"Some..Name/x", "Some..Name/x"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const qm::GameRelativePath result = qm::resolve_game_relative_path(dir.path(), c.text);
    EXPECT_FALSE(result.refused()) << c.text << ": " << result.refusal;
    // Appending "" would add a trailing separator and compare unequal.
    EXPECT_EQ(result.path, *c.expected ? dir.path() / c.expected : dir.path()) << c.text;
  }
}

}  // namespace
