/*
 * Checks two text helpers: one makes a usable file name from any text, the other percent-encodes a
 * text for a URL path.
 */
#include "install/sources/payload_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using qm::install::encode_url_path;
using qm::install::payload_file_name;

// Trimming comes first, so blank text becomes "payload.bin", while "?" is replaced and stays "_".
// The explicit length of 4 keeps the NUL in "x\0..".
TEST(PayloadFileName, TrimsThenReplacesUnsafeCharacters) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"  Addon-1.0.zip \t", "Addon-1.0.zip"},
      {"a:b/c.zip", "a_b_c.zip"},
      {"", "payload.bin"},
      {" \n ", "payload.bin"},
      {"?", "_"},
      {"\"*<>|\\", "______"},
      {"My Addon %20 Ünï.zip", "My Addon %20 Ünï.zip"},
      // The staging folder's own name or its parent is never a payload name.
      {"..", "_"},
      {std::string("x\0..", 4), "x_.."},
  };
  for (const auto& c : cases) EXPECT_EQ(payload_file_name(c.text), c.expected) << c.text;
}

// With drop_empty set, empty pieces vanish, so "/a//b/" becomes "a/b". A percent sign is encoded
// again, so text must arrive undecoded.
TEST(EncodeUrlPath, EncodesEachPieceForAPath) {
  const struct {
    std::string text;
    bool drop_empty;
    std::string expected;
  } cases[] = {
      {"a b+c%d'e(f)", true, "a%20b%2Bc%25d%27e%28f%29"},
      {"keep*-._", true, "keep*-._"},
      {"é", true, "%C3%A9"},
      {"feature%2Fx", true, "feature%252Fx"},
      {"/a//b/", true, "a/b"},
      {"/a//b/", false, "/a//b/"},
      {"///", true, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(encode_url_path(c.text, c.drop_empty), c.expected) << c.text;
}

}  // namespace
