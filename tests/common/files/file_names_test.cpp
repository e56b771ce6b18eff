/*
 * Checks how names from outside are turned into names fit for disk: the last segment of an address
 * or path, a file name without reserved characters, and a version reduced to a small alphabet.
 */
#include "common/files/file_names.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Trailing slashes and a final "." are passed over, so "a/b/." gives "b". A final ".." or invalid
// UTF-8 gives the fallback name instead.
TEST(FileNames, FileNameFromUrlTakesTheLastSegment) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"https://example.com/download/Foo-1.2.zip/", "Foo-1.2.zip"},
      {"  https://example.com/files/Bar.zip  ", "Bar.zip"},
      // The query and fragment of an address never become part of a name on disk.
      {"https://example.com/get?file=a.zip", "get"},
      {"https://example.com/get?file=dir/a.zip", "get"},
      {"https://example.com/dl/Foo.zip#part", "Foo.zip"},
      {"https://example.com/dl/?name=x", "dl"},
      {"C:\\Games\\Addon.zip", "Addon.zip"},
      {"/home/player/Downloads/Addon.zip", "Addon.zip"},
      {"folder/with?mark.zip", "with?mark.zip"},  // a local path keeps its name whole
      {"a/b/.", "b"},
      {"", "payload.bin"},
      {"   ", "payload.bin"},
      {"https://example.com/files/..", "payload.bin"},
      {"https://example.com/files/../", "payload.bin"},
      {"///", "payload.bin"},
      {"https://example.com/\xff\xfe.zip", "payload.bin"},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::file_name_from_url(c.text), c.name) << c.text;
}

TEST(FileNames, SanitizeFileNameReplacesReservedAndControlCharactersOnly) {
  // The texts are strings with a length because one holds a zero byte, at which a C string would
  // end. Only "." and ".." are replaced whole, since they name folders.
  const struct {
    std::string text, name;
  } cases[] = {
      {"a:b/c?d", "a_b_c_d"},
      {"\"*/:<>?\\|", "_________"},
      {"tab\there", "tab_here"},
      {std::string("Pkg\0x", 5), "Pkg_x"},
      {"del\x7f", "del_"},
      {" spaced. name ", " spaced. name "},
      {"Äther", "Äther"},
      {".", "_"},
      {"..", "_"},
      {"...", "..."},
      {".hidden", ".hidden"},
      {"../x", ".._x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::sanitize_file_name(c.text), c.name) << c.text;
}

// Replacement goes by character, not by byte: the two bytes of "ä" become one underscore, and the
// space and the rocket become one each.
TEST(FileNames, SanitizeVersionCharsKeepsTheVersionAlphabet) {
  const struct {
    std::string text, safe;
  } cases[] = {
      {"1.2.3-beta+7", "1.2.3-beta+7"}, {"a b/c", "a_b_c"}, {"ä", "_"}, {"v1.0 🚀", "v1.0__"}, {"x\xffy", "x_y"},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::sanitize_version_chars(c.text), c.safe) << c.text;
}

}  // namespace
