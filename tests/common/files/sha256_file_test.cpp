/*
 * Checks that a file's digest comes back as lower-case hex, and that a failure leaves it unset and
 * gives the system's reason instead.
 */
#include "common/files/sha256_file.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using qm::sha256_file;

TEST(Sha256File, DigestsKnownContents) {
  struct Case {
    std::string content;
    std::string digest;
  };
  // The last case is 61 full chunks (999,424 bytes) and 576 bytes more, so a partly filled buffer
  // must be hashed by its real length.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Spans many 16 KiB chunks and ends inside one.
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  test_support::TempDir dir;
  for (const Case& c : cases) {
    const auto path = dir.write("payload.bin", c.content);
    const auto digest = sha256_file(path);
    ASSERT_TRUE(digest.hex.has_value()) << digest.error;
    EXPECT_EQ(*digest.hex, c.digest) << c.content.size() << " bytes";
  }
}

TEST(Sha256File, MissingFileGivesTheSystemText) {
  test_support::TempDir dir;
  const auto digest = sha256_file(dir.path() / "absent.zip");
  EXPECT_FALSE(digest.hex.has_value());
  EXPECT_EQ(digest.error, "No such file or directory (os error 2)");
}

// Linux lets a folder be opened for reading and fails at the first read, so this covers the read
// error, where the missing file covers the open error.
TEST(Sha256File, FolderCannotBeRead) {
  test_support::TempDir dir;
  const auto digest = sha256_file(dir.path());
  EXPECT_FALSE(digest.hex.has_value());
  EXPECT_EQ(digest.error, "Is a directory (os error 21)");
}

}  // namespace
