// Guarded extraction of real ZIP archives into a temporary extraction folder.
#include "install/archive_extraction.hpp"
#include "support/temp_dir.hpp"
#include "fake-service/zip_archive.hpp"

#include <gmock/gmock.h>

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::install::extract_zip_guarded;

// Each test works in a temporary folder of its own, which holds the archive as well as the
// extraction root, so a name that climbs out of the root still lands where a test can look for it.
class ArchiveExtraction : public ::testing::Test {
protected:
  // The file name is fixed, so a test that builds archives in a loop depends on each call
  // replacing the archive before it.
  fs::path payload(const std::string& bytes) { return files.write("payload.zip", bytes); }
  // Names the path without creating it. Both levels are missing when extraction starts, so
  // extraction has to make them.
  fs::path root() const { return files.path() / "staging" / "extract"; }

  test_support::TempDir files;
};

TEST_F(ArchiveExtraction, WritesFoldersAndDeflatedFilesBelowTheRoot) {
  const std::string lua(20000, 'x');  // large enough to be read in several blocks
  // The last three entries have no folder entry ahead of them, so their parent folders must be
  // made on demand.
  const auto zip = payload(fake_service::zip_archive({{"MyAddon/", ""},
                                        {"MyAddon/MyAddon.toc", "## Title: My Addon\n"},
                                        {"MyAddon/Core.lua", lua},
                                        {"Other/Deep/File.txt", "no folder entries above me"},
                                        {"Dir/../Flat.txt", "inside after all"},
                                        {"Ünïcode/Ωmega.lua", "named in UTF-8"}}));
  ASSERT_EQ(extract_zip_guarded(zip, root()), std::nullopt);
  EXPECT_EQ(test_support::read_file(root() / "MyAddon/MyAddon.toc"), "## Title: My Addon\n");
  EXPECT_EQ(test_support::read_file(root() / "MyAddon/Core.lua"), lua);
  EXPECT_EQ(test_support::read_file(root() / "Other/Deep/File.txt"), "no folder entries above me");
  EXPECT_EQ(test_support::read_file(root() / "Flat.txt"), "inside after all");
  // "Dir/.." cancels out before anything is made, so the entry becomes plain "Flat.txt" and no
  // empty "Dir" is left behind.
  EXPECT_FALSE(fs::exists(root() / "Dir"));
  EXPECT_EQ(test_support::read_file(root() / "Ünïcode/Ωmega.lua"), "named in UTF-8");
}

TEST_F(ArchiveExtraction, RefusesEveryNameThatLeavesTheRoot) {
  // "Dir/../../evil.txt" goes down one level and up two, ending one above the root. The drive
  // forms must be refused on systems where "C:" would be an ordinary folder name too.
  const struct {
    const char* name;
  } refused[] = {{"../evil.txt"}, {"Dir/../../evil.txt"}, {".."}, {"/etc/evil.txt"}, {"C:/evil.txt"},
                 {"c:evil.txt"},  {"//server/share/evil.txt"}};
  for (const auto& entry : refused) {
    SCOPED_TRACE(entry.name);
    // Entries are handled in archive order and the first bad name ends the run: what came before
    // it stays on disk, what follows is not written.
    const auto zip = payload(fake_service::zip_archive({{"before.txt", "kept"}, {entry.name, "bad"}, {"after.txt", "never"}}));
    const fs::path out = files.path() / "out" / "root";
    EXPECT_EQ(extract_zip_guarded(zip, out), "Zip entry escapes extraction root: " + std::string(entry.name));
    EXPECT_EQ(test_support::read_file(out / "before.txt"), "kept");
    EXPECT_FALSE(fs::exists(out / "after.txt"));
    EXPECT_FALSE(fs::exists(out.parent_path() / "evil.txt"));
    // Without this, "before.txt" from one round would satisfy the check of the next.
    fs::remove_all(files.path() / "out");
  }
  // Looks one level above the folder that the loop removes, so a file written there in any round
  // would still be found.
  EXPECT_FALSE(fs::exists(files.path() / "evil.txt"));
}

// A link entry pointing outside would let a later entry write through it; none is ever made.
TEST_F(ArchiveExtraction, WritesALinkEntryAsAPlainFile) {
  // The archive is built with libarchive directly because the entry needs a link type. The buffer
  // has a fixed size and must hold the whole archive.
  std::string buffer(8192, '\0');
  std::size_t used = 0;
  archive* writer = archive_write_new();
  archive_write_set_format_zip(writer);
  archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
  archive_entry* entry = archive_entry_new();
  archive_entry_set_pathname(entry, "escape");
  archive_entry_set_filetype(entry, AE_IFLNK);
  archive_entry_set_perm(entry, 0777);
  archive_entry_set_symlink(entry, "/tmp");
  archive_write_header(writer, entry);
  archive_entry_free(entry);
  // Closing writes the central directory, so "used" has its final value only from here on.
  // Resizing earlier would cut the archive short.
  archive_write_close(writer);
  archive_write_free(writer);
  buffer.resize(used);

  ASSERT_EQ(extract_zip_guarded(payload(buffer), root()), std::nullopt);
  // is_regular_file follows links and would accept a link to a regular file, so the link check has
  // to stand beside it.
  EXPECT_FALSE(fs::is_symlink(root() / "escape"));
  EXPECT_TRUE(fs::is_regular_file(root() / "escape"));
}

TEST_F(ArchiveExtraction, ReportsTheReadersTextForADamagedArchive) {
  std::string damaged = fake_service::zip_archive({{"a.txt", std::string(4000, 'a')}});
  // A ZIP ends with its end-of-central-directory record, so dropping the second half removes it.
  damaged.resize(damaged.size() / 2);
  const auto error = extract_zip_guarded(payload(damaged), root());
  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->empty());
  // The root has been created by the time the reader gives up, and it is left in place.
  EXPECT_TRUE(fs::is_directory(root()));
}

// An archive that understates an entry's size (as a bomb would) fails instead of filling the disk.
TEST_F(ArchiveExtraction, RefusesAnEntryLargerThanItsRecordedSize) {
  std::string zip = fake_service::zip_archive({{"big.txt", std::string(100000, 'a')}});
  // Overwrites the four-byte little-endian uncompressed size after each matching signature with 64
  // 00 00 00, so 100000 bytes are recorded as 100. A record kind that the archive lacks is simply
  // not found. Patching the three kinds alike keeps them in agreement, so the mismatch shows
  // against the data itself.
  const auto understate = [&](std::string_view signature, std::size_t offset) {
    for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1))
      for (std::size_t byte = 0; byte < 4; ++byte) zip[at + offset + byte] = byte == 0 ? '\x64' : '\0';
  };
  understate(std::string_view("PK\x03\x04", 4), 22);  // local header
  understate(std::string_view("PK\x07\x08", 4), 12);  // data descriptor
  understate(std::string_view("PK\x01\x02", 4), 24);  // central directory
  const auto error = extract_zip_guarded(payload(zip), root());
  ASSERT_TRUE(error.has_value());
  EXPECT_THAT(*error, ::testing::HasSubstr("wrong size"));
}

// The failure comes from the file system and not from the archive, whose names are both
// acceptable.
TEST_F(ArchiveExtraction, ReportsTheSystemsTextWhenAFileCannotBeCreated) {
  // "a" arrives first as a file, so the folder "a/" cannot be made.
  const auto zip = payload(fake_service::zip_archive({{"a", "file"}, {"a/b.txt", "x"}}));
  const auto error = extract_zip_guarded(zip, root());
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("(os error"), std::string::npos) << *error;
}

}  // namespace
}  // namespace install_tests
