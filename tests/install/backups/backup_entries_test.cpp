/*
 * Checks how backup index files turn into list entries, from a single index up to a whole backups
 * folder. An entry's creation time comes from the name of its operation folder, or from the index
 * file's modification time when that name gives no single instant. The fixture therefore fixes
 * both inputs: it pins the time zone to Berlin and gives each index it writes the same
 * modification time. Tests write indexes first and then read one directly or collect them in path
 * order.
 */
#include "install/backups/backup_entries.hpp"

#include "common/time/local_time.hpp"
#include "json/codec.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using test_support::TempDir;

// One directory record and one file record, which is where the expected record count of 2 comes
// from.
constexpr const char* kIndex = R"({"packageId":"foo","packageName":"Foo","records":[)"
                               R"({"kind":"directory","originalPath":"/g/Interface/AddOns/Foo","backupPath":"/b/Foo"},)"
                               R"({"kind":"file","originalPath":"/g/a.lua","backupPath":"/b/a.lua"}]})";

// The time zone belongs to the whole process, so it is set before each test and put back
// afterwards. Otherwise tests that run later would see Berlin time.
class BackupEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied at once because the setenv below may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv("TZ")) old_zone_ = old;
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
  }
  void TearDown() override {
    // A variable that was not set before is removed again, since an empty TZ is not the same as
    // none. tzset then makes the C library take up the change.
    old_zone_ ? ::setenv("TZ", old_zone_->c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
  }

  // Writes an index under Backups/ and dates the file 2024-06-01 12:00:00 UTC.
  fs::path index(const std::string& relative, const std::string& content = kIndex) {
    const fs::path path = dir_.write("Backups/" + relative, content);
    // Noon UTC is 14:00 in Berlin in June, the "2024-06-01T14:00:00+02:00" that the fallback cases
    // expect.
    fs::last_write_time(path, file_clock::from_sys(sys_seconds(sys_days(2024y / June / 1) + 12h)));
    return path;
  }

  // Folder iteration has no defined order. Sorting by path lets tests use fixed positions, as the
  // paths differ first in their stamps.
  std::vector<qm::install::BackupListEntry> listed() {
    auto entries = qm::install::collect_backup_list_entries(dir_.path() / "Backups");
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return entries;
  }

  TempDir dir_;
  // Empty when TZ was not set before the test.
  std::optional<std::string> old_zone_;
};

TEST_F(BackupEntries, ReadsTheIndexAndDatesItByItsStamp) {
  const fs::path file = index("20250131-235959-123-0007/Foo/backup.json");
  const auto entry = qm::install::read_backup_list_entry({file, 3, qm::EntryKind::file});
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->install_id, "20250131-235959-123-0007");
  EXPECT_EQ(entry->package_id, "foo");
  EXPECT_EQ(entry->package_name, "Foo");
  EXPECT_EQ(entry->record_count, 2u);
  // The entry names the folder that holds the index, not the index file.
  EXPECT_EQ(entry->path, file.parent_path().string());
  // The stamp wins over the file's own time in June 2024. Its third piece supplies the
  // milliseconds, and January in Berlin gives +01:00.
  EXPECT_EQ(entry->created_at, "2025-01-31T23:59:59.123+01:00");
  EXPECT_EQ(
      qm::json::encode(*entry),
      R"({"installId":"20250131-235959-123-0007","packageId":"foo","packageName":"Foo","recordCount":2,"path":")" +
          file.parent_path().string() + R"(","createdAt":"2025-01-31T23:59:59.123+01:00"})");
}

// A stamp counts with two pieces (date, time) or four (date, time, milliseconds, counter). It must
// also name exactly one local instant: 02:30 on 2025-10-26 occurs at both +02:00 and +01:00, and
// 02:30 on 2025-03-30 does not occur, so both fall back to the file's time.
TEST_F(BackupEntries, StampShapesAndTheirFallbacks) {
  const std::string modified = "2024-06-01T14:00:00+02:00";  // the index file's time
  const struct {
    const char* install_id;
    std::string created_at;
  } cases[] = {
      {"20250131-235959-123-0007", "2025-01-31T23:59:59.123+01:00"},
      {"20250131-235959-123-ffff", "2025-01-31T23:59:59.123+01:00"},  // the counter is not read
      {"20250131-235959", "2025-01-31T23:59:59+01:00"},
      {"20250131-235959-123", modified},       // three pieces
      {"20250131-235959-12-0001", modified},   // two millisecond digits
      {"20251026-023000", modified},           // repeated at the change back to winter time
      {"20250330-023000-000-0001", modified},  // skipped at the change to summer time
      {"manual-backup", modified},
  };
  for (const auto& c : cases) {
    const fs::path file = index(std::string(c.install_id) + "/Foo/backup.json");
    const auto entry = qm::install::read_backup_list_entry({file, 3, qm::EntryKind::file});
    ASSERT_TRUE(entry) << c.install_id;
    EXPECT_EQ(entry->created_at, c.created_at) << c.install_id;
  }
}

TEST_F(BackupEntries, ListsOnlyReadableIndexFilesWhereTheBackupSetKeepsThem) {
  // The file name is matched without regard to case.
  index("20250101-101010-000-0000/Upper/BACKUP.JSON");
  index("Loose/backup.json");  // directly inside a child of the backups folder: no operation's place
  // A backed-up add-on's own file of that name is a copy, never an index.
  index("20250101-101010-000-0000/Upper/Addon/backup.json");
  // An index may also be an array holding the fields in order: id, name, records.
  index("20250101-101010-000-0001/Array/backup.json", R"(["arr","Array form",[]])");
  // From here on come indexes that cannot be used: broken JSON, a missing name, a lone byte that
  // is not valid UTF-8, and a repeated key. Each is left out without an error and without
  // disturbing the others.
  index("20250101-101010-000-0002/Broken/backup.json", "{not json");
  index("20250101-101010-000-0003/NoName/backup.json", R"({"packageId":"x","records":[]})");
  index("20250101-101010-000-0004/Latin1/backup.json", "{\"packageId\":\"\xe9\",\"packageName\":\"x\",\"records\":[]}");
  index("20250101-101010-000-0005/Dup/backup.json",
        R"({"packageId":"a","packageId":"b","packageName":"x","records":[]})");
  fs::create_directories(dir_.path() / "Backups/20250101-101010-000-0006/Linked");
  // The target is a readable index, so it is the link and not the content that keeps this one off
  // the list.
  fs::create_symlink(dir_.path() / "Backups/Loose/backup.json",
                     dir_.path() / "Backups/20250101-101010-000-0006/Linked/backup.json");

  const auto entries = listed();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].install_id, "20250101-101010-000-0000");
  EXPECT_EQ(entries[0].path, (dir_.path() / "Backups/20250101-101010-000-0000/Upper").string());
  EXPECT_EQ(entries[1].package_name, "Array form");
  EXPECT_EQ(entries[1].record_count, 0u);
}

TEST_F(BackupEntries, NoBackupsFolderListsNothing) {
  EXPECT_TRUE(qm::install::collect_backup_list_entries(dir_.path() / "Backups").empty());
  // Listing must not create the folder as a side effect.
  EXPECT_FALSE(fs::exists(dir_.path() / "Backups"));
}

TEST_F(BackupEntries, IndexRoundTripsInItsPrettyForm) {
  const qm::install::BackupIndex written{"foo", "Foo", {{"file", "/g/a.lua", "/b/a.lua"}}, std::nullopt, {}};
  const std::string pretty = qm::json::encode_pretty(written);
  // rfind with position 0 tries the start of the text alone, so this is a prefix check.
  EXPECT_EQ(pretty.rfind("{\n  \"packageId\": \"foo\",\n  \"packageName\": \"Foo\",\n  \"records\": [", 0), 0u)
      << pretty;
  auto read = qm::json::decode<qm::install::BackupIndex>(pretty);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, written);
}

}  // namespace
