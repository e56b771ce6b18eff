// Guarded extraction of real ZIP archives into a temporary extraction folder.
#include "install/archive/archive_extraction.hpp"

#include "fake-service/zip_archive.hpp"
#include "support/temp_dir.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::install::extract_zip_guarded;

class ArchiveExtraction : public ::testing::Test {
 protected:
  fs::path payload(const std::string& bytes) { return files.write("payload.zip", bytes); }
  fs::path root() const { return files.path() / "staging" / "extract"; }

  test_support::TempDir files;
};

TEST_F(ArchiveExtraction, WritesFoldersAndDeflatedFilesBelowTheRoot) {
  const std::string lua(20000, 'x');  // large enough to be read in several blocks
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
  EXPECT_FALSE(fs::exists(root() / "Dir"));
  EXPECT_EQ(test_support::read_file(root() / "Ünïcode/Ωmega.lua"), "named in UTF-8");
}

TEST_F(ArchiveExtraction, RefusesEveryNameThatLeavesTheRoot) {
  const struct {
    const char* name;
  } refused[] = {{"../evil.txt"}, {"Dir/../../evil.txt"},     {".."}, {"/etc/evil.txt"}, {"C:/evil.txt"},
                 {"c:evil.txt"},  {"//server/share/evil.txt"}};
  for (const auto& entry : refused) {
    SCOPED_TRACE(entry.name);
    const auto zip =
        payload(fake_service::zip_archive({{"before.txt", "kept"}, {entry.name, "bad"}, {"after.txt", "never"}}));
    const fs::path out = files.path() / "out" / "root";
    EXPECT_EQ(extract_zip_guarded(zip, out), "Zip entry escapes extraction root: " + std::string(entry.name));
    // Names are judged before anything is written.
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_FALSE(fs::exists(out.parent_path() / "evil.txt"));
    fs::remove_all(files.path() / "out");
  }
  EXPECT_FALSE(fs::exists(files.path() / "evil.txt"));
}

// A link entry pointing outside would let a later entry write through it; none is ever made.
TEST_F(ArchiveExtraction, WritesALinkEntryAsAPlainFile) {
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
  archive_write_close(writer);
  archive_write_free(writer);
  buffer.resize(used);

  ASSERT_EQ(extract_zip_guarded(payload(buffer), root()), std::nullopt);
  EXPECT_FALSE(fs::is_symlink(root() / "escape"));
  EXPECT_TRUE(fs::is_regular_file(root() / "escape"));
}

TEST_F(ArchiveExtraction, ReportsTheReadersTextForADamagedArchive) {
  std::string damaged = fake_service::zip_archive({{"a.txt", std::string(4000, 'a')}});
  damaged.resize(damaged.size() / 2);
  const auto error = extract_zip_guarded(payload(damaged), root());
  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->empty());
  EXPECT_TRUE(fs::is_directory(root()));
}

// An archive that understates an entry's size (as a bomb would) fails instead of filling the disk.
TEST_F(ArchiveExtraction, RefusesAnEntryLargerThanItsRecordedSize) {
  std::string zip = fake_service::zip_archive({{"big.txt", std::string(100000, 'a')}});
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

TEST_F(ArchiveExtraction, ReportsTheSystemsTextWhenAFileCannotBeCreated) {
  // A folder already stands where the archive's file "a" goes.
  fs::create_directories(root() / "a");
  const auto zip = payload(fake_service::zip_archive({{"a", "file"}}));
  const auto error = extract_zip_guarded(zip, root());
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("(os error"), std::string::npos) << *error;
}

TEST_F(ArchiveExtraction, RefusesNamesNoGameFileCanHaveBeforeWritingAnything) {
  const struct {
    std::string name;
    std::string refusal;
  } refused[] = {
      {"Pkg/\x01.lua", "Refused the zip entry \"Pkg/\\x01.lua\": it holds a control character."},
      {"Pkg/Core.lua:stream", "Refused the zip entry \"Pkg/Core.lua:stream\": it holds \":\"."},
      {"Pkg/..", "Refused the zip entry \"Pkg/..\": it names no file."},
      {"pkg/x.lua", "Refused the zip entry \"pkg/x.lua\": another entry of the archive uses \"Pkg\" as a file."},
      {"PKG",
       "Refused the zip entry \"PKG\": another entry of the archive is named \"Pkg\", which differs from it "
       "only in letter case."},
  };
  for (const auto& entry : refused) {
    SCOPED_TRACE(entry.name);
    const fs::path out = files.path() / "out";
    const auto zip =
        payload(fake_service::zip_archive({{"before.txt", "never"}, {"Pkg", "a file"}, {entry.name, "bad"}}));
    EXPECT_EQ(extract_zip_guarded(zip, out), entry.refusal);
    EXPECT_TRUE(fs::is_empty(out));
    fs::remove_all(out);
  }
}

// The game under Wine sees one folder where the names differ only in letter case: so do we. An
// entry of the very same name replaces the earlier one, as the archive's own tools would.
TEST_F(ArchiveExtraction, FolderNamesDifferingOnlyInCaseAreOneFolder) {
  const auto zip = payload(fake_service::zip_archive({{"Pkg/", ""},
                                                      {"Pkg/Pkg.toc", "first"},
                                                      {"Pkg/Pkg.toc", "second"},
                                                      {"pkg/Media/Icon.tga", "icon"},
                                                      {"Pkg/MEDIA/", ""}}));
  ASSERT_EQ(extract_zip_guarded(zip, root()), std::nullopt);
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(root()))
    found.push_back(entry.path().lexically_relative(root()));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<fs::path>{"Pkg", "Pkg/Media", "Pkg/Media/Icon.tga", "Pkg/Pkg.toc"}));
  EXPECT_EQ(test_support::read_file(root() / "Pkg/Pkg.toc"), "second");
}

// An archive's name bytes, rewritten after the writer made it: "X" becomes `byte`, and the
// UTF-8 flag (bit 11 of the general purpose flags) of that entry is set or cleared in both its
// headers. The name starts 30 bytes after a local header's signature, 46 after a central one's.
std::string with_name_byte(std::string zip, char byte, bool utf8_flag) {
  for (std::size_t at = zip.find("badXname"); at != std::string::npos; at = zip.find("badXname", at + 1)) {
    zip[at + 3] = byte;
    const bool local = zip.compare(at - 30, 4, "PK\x03\x04") == 0;
    char& flags = zip[at - (local ? 30 : 46) + (local ? 7 : 9)];
    flags = static_cast<char>(utf8_flag ? flags | 0x08 : flags & ~0x08);
  }
  return zip;
}

TEST_F(ArchiveExtraction, RefusesNamesThatAreNotUtf8NamingTheEntry) {
  const std::string zip = fake_service::zip_archive({{"ok.txt", "fine"}, {"badXname.lua", "x"}});
  EXPECT_EQ(extract_zip_guarded(payload(with_name_byte(zip, '\xff', true)), root()),
            "Zip entry 2 has a name that is not valid UTF-8");
  EXPECT_EQ(extract_zip_guarded(payload(with_name_byte(zip, '\xff', false)), root()),
            "Zip entry 2 has a name that is not valid UTF-8: bad\uFFFDname.lua");
  EXPECT_TRUE(fs::is_empty(root()));
  // Plain UTF-8 without the flag is what many tools write; it stays welcome.
  ASSERT_EQ(extract_zip_guarded(payload(with_name_byte(zip, 'Y', false)), root()), std::nullopt);
  EXPECT_TRUE(fs::is_regular_file(root() / "badYname.lua"));
}

TEST_F(ArchiveExtraction, RefusesArchivesOverTheirLimitsBeforeWritingAnything) {
  const std::vector<std::pair<std::string, std::string>> four = {{"a.txt", std::string(300, 'a')},
                                                                 {"b/", ""},
                                                                 {"b/c.txt", std::string(300, 'c')},
                                                                 {"d.txt", std::string(300, 'd')}};
  const struct {
    const char* label;
    qm::install::ArchiveLimits limits;
    std::optional<std::string> error;
  } cases[] = {
      {"exactly at both limits", {900, 4}, std::nullopt},
      {"one entry too many", {900, 3}, "Zip archive holds more than 3 entries."},
      {"one byte too many", {899, 4}, "Zip archive expands to more than 899 bytes."},
  };
  const fs::path zip = payload(fake_service::zip_archive(four));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path out = files.path() / "out";
    EXPECT_EQ(extract_zip_guarded(zip, out, c.limits), c.error);
    EXPECT_EQ(fs::is_empty(out), c.error.has_value());
    fs::remove_all(out);
  }
}

// An entry that understates its size gets no further than the limit: the bytes themselves are
// counted, not only what the archive claims.
TEST_F(ArchiveExtraction, StopsAtTheLimitWhenAnEntryUnderstatesItsSize) {
  std::string zip = fake_service::zip_archive({{"big.txt", std::string(10000000, 'a')}});
  const auto understate = [&](std::string_view signature, std::size_t offset) {
    for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1))
      for (std::size_t byte = 0; byte < 4; ++byte) zip[at + offset + byte] = byte == 0 ? '\x64' : '\0';
  };
  understate(std::string_view("PK\x03\x04", 4), 22);
  understate(std::string_view("PK\x07\x08", 4), 12);
  understate(std::string_view("PK\x01\x02", 4), 24);
  EXPECT_EQ(extract_zip_guarded(payload(zip), root(), {1000, 10}), "Zip archive expands to more than 1000 bytes.");
  EXPECT_LE(fs::file_size(root() / "big.txt"), 1000u);
}

// A few kilobytes that expand to 32 MiB are refused by their recorded size, before a byte lands.
TEST_F(ArchiveExtraction, RefusesACompressedBombByItsRecordedSize) {
  const fs::path zip = payload(fake_service::zip_archive({{"bomb.bin", std::string(32u << 20, '\0')}}));
  ASSERT_LT(fs::file_size(zip), 64u * 1024);
  EXPECT_EQ(extract_zip_guarded(zip, root(), {1u << 20, 10}), "Zip archive expands to more than 1048576 bytes.");
  EXPECT_TRUE(fs::is_empty(root()));
}

}  // namespace
}  // namespace install_tests
