#include "common/files/whole_file.hpp"

#include "json/utf8_sequences.hpp"
#include "support/temp_dir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Bytes that tell every offset apart, so a piece read twice or lost shows.
std::string numbered_bytes(std::size_t size) {
  std::string bytes;
  for (std::size_t n = 0; bytes.size() < size; ++n) bytes += std::to_string(n) + ',';
  bytes.resize(size);
  return bytes;
}

TEST(WholeFile, ReadsEveryByteOrSaysWhyNot) {
  test_support::TempDir dir;
  const std::string large = numbered_bytes(300'000);  // many times the first buffer
  dir.write("large.bin", large);
  dir.write("empty.txt", "");
  dir.write("latin1.txt", "caf\xe9");
  dir.write("folder/inside.txt", "x");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);

  EXPECT_EQ(*qm::read_whole_file(dir.path() / "large.bin"), large);
  EXPECT_EQ(*qm::read_whole_file(dir.path() / "empty.txt"), "");
  // A pipe nobody writes to reads as empty at once instead of waiting for a writer.
  EXPECT_EQ(*qm::read_whole_file(dir.path() / "pipe"), "");
  EXPECT_EQ(qm::read_whole_file(dir.path() / "missing.txt").error(), "No such file or directory (os error 2)");
  EXPECT_EQ(qm::read_whole_file(dir.path() / "folder").error(), "Is a directory (os error 21)");
  EXPECT_EQ(qm::read_whole_file(dir.path() / "empty.txt/below").error(), "Not a directory (os error 20)");

  EXPECT_EQ(*qm::read_whole_file(dir.path() / "latin1.txt"), "caf\xe9");
  EXPECT_EQ(qm::read_utf8_file(dir.path() / "latin1.txt").error(), qm::json::kNotUtf8Text);
  EXPECT_EQ(qm::read_utf8_file(dir.path() / "missing.txt").error(), "No such file or directory (os error 2)");
  EXPECT_EQ(*qm::read_utf8_file(dir.path() / "large.bin"), large);
}

TEST(WholeFile, OneReaderServesManyFilesOfAnySize) {
  test_support::TempDir dir;
  const std::string large = numbered_bytes(70'000);
  dir.write("a/large.toc", large);
  dir.write("a/small.toc", "## Title: Small");
  const int folder = ::open((dir.path() / "a").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);

  qm::FileReader reader;
  for (const auto entry : {qm::FileReader::Entry::unknown, qm::FileReader::Entry::regular_file}) {
    EXPECT_EQ(*reader.read_at(folder, "large.toc", entry), large);
    // The buffer kept from the larger file holds nothing of it in the next answer.
    EXPECT_EQ(*reader.read_at(folder, "small.toc", entry), "## Title: Small");
    EXPECT_EQ(reader.read_at(folder, "gone.toc", entry).error(), "No such file or directory (os error 2)");
  }
  ::close(folder);
}

}  // namespace
