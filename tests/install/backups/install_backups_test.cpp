// The backup set on a real application data folder: stamps, copy paths, the index, the rollback
// round trip with its refusals, and the listing.
#include "install/backups/install_backups.hpp"

#include "common/time/local_time.hpp"
#include "common/time/rfc3339.hpp"
#include "install/backups/backups_newest_first.hpp"
#include "install/transaction/backup_rollback.hpp"
#include "install/transaction/game_folder_change.hpp"
#include "json/codec.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::install::BackupIndex;
using qm::install::BackupRecord;
using qm::install::backups_dir;
using qm::install::rollback_latest_in;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Every regular file below a folder with its content, by relative path.
std::map<std::string, std::string> tree(const fs::path& folder) {
  // Relative keys let a folder in the game be compared with its copy in the backup set. Empty
  // folders leave no trace in the result, so a difference in those alone goes unnoticed.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(folder).string()] = test_support::read_file(entry.path());
  return files;
}

// Gives each test an application data folder and a game folder inside one temporary folder. Tests
// fill the backup set in two ways: replace() runs a real operation, and write_index() records
// whatever it is given without touching the game.
class InstallBackups : public ::testing::Test {
 protected:
  InstallBackups() {
    // Must come before the first use of backups_dir(), which is found through LOCALAPPDATA. With
    // UTC, the local time in a stamp and the listed time agree, and no hour is skipped or
    // repeated.
    env.set("LOCALAPPDATA", (files.path() / "appdata").string()).set("TZ", "UTC");
    fs::create_directories(retail());
  }

  fs::path retail() const { return files.path() / "wow/_retail_"; }
  // The path is joined as given and not normalised, which the refusal cases use to pass ".." and
  // "." through.
  fs::path game(const std::string& relative) const { return retail() / relative; }

  // A finished operation of `stamp` that replaced `entries` with an empty folder or file each.
  std::vector<BackupRecord> replace(const std::string& stamp, const std::string& id, const std::string& name,
                                    const std::vector<std::string>& entries) {
    std::vector<qm::install::EntryChange> changes;
    for (const std::string& entry : entries) {
      // The kind is read from disk, so the entry has to exist before replace() is called. A
      // missing folder would be treated as a file.
      const bool folder = fs::is_directory(game(entry));
      // Only files can be written here, so a folder is made through a ".keep" file inside it and
      // then named by parent_path(). For "Core" that writes new/<stamp>/Core/.keep and hands over
      // new/<stamp>/Core.
      const fs::path empty = files.write("new/" + stamp + "/" + entry + (folder ? "/.keep" : ""), "");
      changes.push_back({game(entry), folder, {folder ? empty.parent_path() : empty}, false, false});
    }
    const qm::install::GameFolderOperation operation{qm::install::operation_folder(stamp, id), "backup.json", id, name,
                                                     qm::install::OldEntries::back_up};
    const auto outcome = qm::install::change_game_folder(operation, changes);
    // An ASSERT cannot be used in a function that returns a value, so a failure is reported here
    // and the caller still gets the records.
    EXPECT_EQ(outcome.failure, std::nullopt);
    return outcome.records;
  }

  void write_index(const std::string& stamp, const std::string& id, const std::string& name,
                   std::vector<BackupRecord> records) {
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
    // without the index.
    ASSERT_EQ(qm::install::write_operation_index(qm::install::operation_folder(stamp, id), "backup.json",
                                                 BackupIndex{id, name, std::move(records), std::nullopt, {}}),
              std::nullopt);
  }

  // Declared before env and therefore destroyed after it, so the folder still exists while the
  // environment object is torn down.
  test_support::TempDir files;
  test_support::ScopedEnv env;
};

TEST_F(InstallBackups, StampsCarryTheTimeAndARisingHexCounter) {
  const std::string first = qm::install::backup_timestamp();
  const std::string second = qm::install::backup_timestamp();
  // The parts ahead of the counter take 8+1+6+1+3+1 = 20 characters, which is why the counter is
  // read from position 20.
  const std::regex shape("[0-9]{8}-[0-9]{6}-[0-9]{3}-[0-9a-f]{4}");
  EXPECT_TRUE(std::regex_match(first, shape)) << first;
  EXPECT_TRUE(std::regex_match(second, shape)) << second;
  // The mask covers the wrap from ffff to 0000. The backup set is empty here, so no value is
  // passed over between the two calls.
  EXPECT_EQ(std::stoul(second.substr(20), nullptr, 16), (std::stoul(first.substr(20), nullptr, 16) + 1) & 0xffff);
}

TEST_F(InstallBackups, EveryEntryKeepsItsOwnCopyPath) {
  const fs::path folder = backups_dir() / "s/p_1";
  // Shared by the calls below and filled in by them. No copy is on disk at first, so this list is
  // what tells the second "config.lua" that the name is gone.
  std::vector<fs::path> taken;
  // Two entries with one name, and names the operation's own files use.
  EXPECT_EQ(qm::install::backup_copy_path(game("A/config.lua"), folder, taken), folder / "config.lua");
  // A clash moves the copy into a numbered subfolder, starting at 2, and the file keeps its own
  // name.
  EXPECT_EQ(qm::install::backup_copy_path(game("B/config.lua"), folder, taken), folder / "2/config.lua");
  // The index name is reserved whatever its case. Folder 2 can take this file although it already
  // has "config.lua", because only equal names clash.
  EXPECT_EQ(qm::install::backup_copy_path(game("Backup.JSON"), folder, taken), folder / "2/Backup.JSON");
  EXPECT_EQ(qm::install::backup_copy_path(game("rollback.json"), folder, taken), folder / "2/rollback.json");
  // A name already on disk is not reused either.
  files.write("appdata/Quillmarrow/Backups/s/p_1/3/x.txt", "");
  files.write("appdata/Quillmarrow/Backups/s/p_1/x.txt", "");
  files.write("appdata/Quillmarrow/Backups/s/p_1/2/x.txt", "");
  // "x.txt" exists in the operation's folder and in 2 and 3, so 4 is the first free place.
  EXPECT_EQ(qm::install::backup_copy_path(game("x.txt"), folder, taken), folder / "4/x.txt");
}

TEST_F(InstallBackups, WritesTheIndexPrettyWithItsKeysInOrderAndTheOperationAfterThem) {
  // The helper leaves the last two fields of the index unset, and the expected text shows that
  // they add no keys of their own.
  write_index("stamp", "Pkg", "Package", {{"directory", "/g/A", "/b/A"}});
  EXPECT_EQ(test_support::read_file(backups_dir() / "stamp/Pkg/backup.json"),
            "{\n  \"packageId\": \"Pkg\",\n  \"packageName\": \"Package\",\n  \"records\": [\n    {\n"
            "      \"kind\": \"directory\",\n      \"originalPath\": \"/g/A\",\n      \"backupPath\": \"/b/A\"\n"
            "    }\n  ]\n}");
  // A finished operation's index reads back as the plain index does.
  files.write("wow/_retail_/Core/Core.toc", "1");
  const auto records = replace("20260101-000000-000-0001", "Core", "Core Addon", {"Core"});
  const auto text = test_support::read_file(backups_dir() / "20260101-000000-000-0001/Core/backup.json");
  EXPECT_THAT(text, ::testing::HasSubstr("\"state\": \"complete\""));
  const auto index = qm::json::decode<BackupIndex>(text);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->records, records);
  // The "complete" state counts as finished. An index in another state, such as "swapping", is
  // refused by rollback.
  EXPECT_FALSE(index->under_way());
}

TEST_F(InstallBackups, RollbackRestoresExactlyWhatTheLatestOperationReplaced) {
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
  files.write("wow/_retail_/Interface/AddOns/Core/Old.lua", "old");
  files.write("wow/_retail_/Fonts/font.ttf", "old font");
  // Taken before the first change, so it is the state that a rollback has to bring back.
  const auto before_addon = tree(game("Interface/AddOns/Core"));

  // An older operation that must not be the one restored.
  replace("20200101-000000-000-0000", "Older", "Older", {"Fonts/font.ttf"});
  // This is what the latest operation will back up. If "old font" came back instead, the older
  // backup would have been used.
  files.write("wow/_retail_/Fonts/font.ttf", "between");

  const auto records =
      replace(qm::install::backup_timestamp(), "Core", "Core Addon", {"Interface/AddOns/Core", "Fonts/font.ttf"});
  ASSERT_THAT(records, SizeIs(2));
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 2\n");
  // Belongs to a folder that was replaced as a whole, so restoring that folder must make this file
  // disappear.
  files.write("wow/_retail_/Interface/AddOns/Core/Added.lua", "new");
  files.write("wow/_retail_/Fonts/font.ttf", "new font");
  // No record covers this file, so rollback must leave it alone although it is new.
  files.write("wow/_retail_/Fonts/other.ttf", "created by the install");

  const qm::OperationResult rolled = rollback_latest_in(retail());
  // The number is the count of restored records: one folder and one file.
  EXPECT_EQ(rolled, (qm::OperationResult{true, "Rolled back Core Addon.", 2}));
  EXPECT_EQ(tree(game("Interface/AddOns/Core")), before_addon);
  EXPECT_EQ(test_support::read_file(game("Fonts/font.ttf")), "between");
  EXPECT_TRUE(fs::exists(game("Fonts/other.ttf")));
  // Nothing of the restore is left beside the entries or in the backup set.
  for (const fs::path& folder :
       {game("Interface/AddOns"), game("Fonts"), fs::path(records[0].backup_path).parent_path()})
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_THAT(entry.path().filename().string(), ::testing::Not(::testing::HasSubstr(".qm-"))) << entry.path();
  // "rollback.json" is one of the operation's own file names and must be gone once the rollback
  // has finished.
  EXPECT_FALSE(fs::exists(fs::path(records[0].backup_path).parent_path() / "rollback.json"));
  // The backup set stays, so the same operation is restored again.
  EXPECT_EQ(tree(records[0].backup_path), before_addon);
  // Restoring copies out of the backup set without using it up, so a second run finds the same
  // records and succeeds again.
  EXPECT_EQ(rollback_latest_in(retail()).message, "Rolled back Core Addon.");
  EXPECT_EQ(tree(game("Interface/AddOns/Core")), before_addon);
}

// The steps build on one another: each new folder has a later stamp than the one before, so it
// becomes the latest operation. The order of the writes therefore matters.
TEST_F(InstallBackups, RollbackExplainsAMissingOrEmptyIndex) {
  EXPECT_EQ(rollback_latest_in(retail()), qm::operation_failure("No backups were found."));
  // A package folder without an index is enough to change the answer from "no backups" to "no
  // index".
  fs::create_directories(backups_dir() / "20260101-000000-000-0000/pkg");
  EXPECT_EQ(rollback_latest_in(retail()), qm::operation_failure("No rollback index was found."));
  files.write("appdata/Quillmarrow/Backups/20260101-000000-000-0000/pkg/backup.json",
              R"({"packageId":"pkg","packageName":"P","records":[]})");
  EXPECT_EQ(rollback_latest_in(retail()), qm::operation_failure("Latest rollback index is empty."));
  // A later index without its name is unusable too.
  files.write("appdata/Quillmarrow/Backups/20270101-000000-000-0000/pkg/BACKUP.JSON",
              R"({"packageId":"pkg","records":[{"kind":"file","originalPath":"/x","backupPath":"/y"}]})");
  EXPECT_EQ(rollback_latest_in(retail()), qm::operation_failure("Latest rollback index is empty."));
  // The original lies in the game folder and the copy path in the backup set, so both places are
  // acceptable. The missing copy is what stops this rollback, with the system's own text.
  files.write("appdata/Quillmarrow/Backups/20280101-000000-000-0000/pkg/backup.json",
              R"({"packageId":"pkg","packageName":"P","records":[{"kind":"file","originalPath":")" +
                  game("x.txt").string() + R"(","backupPath":")" + (backups_dir() / "no/such/copy").string() +
                  R"("}]})");
  EXPECT_EQ(rollback_latest_in(retail()),
            qm::operation_failure("Rollback failed: No such file or directory (os error 2)"));
}

// A hand-edited index must not make the app write outside the game folder, read outside the
// backup set, or give up an entry whose copy is gone.
TEST_F(InstallBackups, RollbackRefusesRecordsThatLeadElsewhereBeforeChangingAnything) {
  // Stands for the entry that the good record would replace. It must still be there after each
  // refused rollback.
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 2\n");
  files.write("elsewhere/notes.txt", "mine");
  // Its content differs from the file in "elsewhere", so a write that went through would show.
  files.write("appdata/Quillmarrow/Backups/copy/notes.txt", "from the backup set");
  fs::create_directories(game("Interface/AddOns/Linked").parent_path());
  // A path through this link lies below the game folder by its text but leads to "elsewhere" on
  // disk, so comparing text alone would let it pass.
  fs::create_directory_symlink(files.path() / "elsewhere", game("Interface/AddOns/Linked"));
  const std::string copy = (backups_dir() / "copy/notes.txt").string();
  const std::string first = game("Interface/AddOns/Core").string();
  const struct {
    // The game folder itself is refused as well, since an entry must lie below it.
    // "../../elsewhere" climbs out of wow/_retail_ and reaches the outside folder, although the
    // path begins with the game folder.
    BackupRecord bad;
    // Compared in full. The NUL case is built with an explicit length of 3, as the literal would
    // otherwise end at its first byte, and the message shows that byte as \x00.
    std::string message;
  } cases[] = {
      {{"file", (files.path() / "elsewhere/notes.txt").string(), copy},
       "Rollback failed: the backup record names " + (files.path() / "elsewhere/notes.txt").string() +
           ", which lies outside the game folder."},
      {{"file", game("../../elsewhere/notes.txt").string(), copy},
       "Rollback failed: the backup record names " + game("../../elsewhere/notes.txt").string() +
           ", which lies outside the game folder."},
      {{"file", game("Interface/AddOns/Linked/notes.txt").string(), copy},
       "Rollback failed: the backup record names " + game("Interface/AddOns/Linked/notes.txt").string() +
           ", which lies outside the game folder."},
      {{"directory", retail().string(), (backups_dir() / "copy").string()},
       "Rollback failed: the backup record names " + retail().string() + ", which lies outside the game folder."},
      // Judged as recorded: a "." the app never writes, a relative path, a NUL that would end the
      // path early for the system.
      {{"file", game("Interface/./AddOns/notes.txt").string(), copy},
       "Rollback failed: the backup record names " + game("Interface/./AddOns/notes.txt").string() +
           ", which lies outside the game folder."},
      {{"file", "wow/_retail_/notes.txt", copy},
       "Rollback failed: the backup record names wow/_retail_/notes.txt, which lies outside the game folder."},
      {{"file", game("notes.txt").string() + std::string("\0/x", 3), copy},
       "Rollback failed: the backup record names " + game("notes.txt").string() +
           "\\x00/x, which lies outside the game folder."},
      {{"file", game("notes.txt").string(), (files.path() / "elsewhere/notes.txt").string()},
       "Rollback failed: the backup record names " + (files.path() / "elsewhere/notes.txt").string() +
           ", which lies outside the backup folder."},
      {{"directory", game("Interface/AddOns/Gone").string(), (backups_dir() / "no/such/copy").string()},
       "Rollback failed: No such file or directory (os error 2)"},
  };
  // Each round writes to the same stamp, so its index replaces the last one and stays the latest
  // operation.
  for (const auto& c : cases) {
    // A good record first: the bad one after it must stop the rollback before the first is restored.
    write_index("20260101-000000-000-0000", "core", "Core Addon",
                {{"directory", first, (backups_dir() / "copy").string()}, c.bad});
    EXPECT_EQ(rollback_latest_in(retail()), qm::operation_failure(c.message));
    // The good record would have put the "copy" folder, which has no Core.toc, in place of Core.
    // Finding the file unchanged proves that the records are checked as a set before the first is
    // restored.
    EXPECT_EQ(test_support::read_file(game("Interface/AddOns/Core/Core.toc")), "## Version: 2\n");
    EXPECT_EQ(test_support::read_file(files.path() / "elsewhere/notes.txt"), "mine");
  }
}

TEST_F(InstallBackups, RollbackNeverTakesACopiedFileForAnIndexNorRestoresAnOperationStillUnderWay) {
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
  // The backed-up add-on ships a "backup.json" of its own, which sorts after the real index.
  files.write(
      "wow/_retail_/Interface/AddOns/Core/zz/backup.json",
      R"({"packageId":"x","packageName":"Someone Else","records":[{"kind":"file","originalPath":"/x","backupPath":"/y"}]})");
  // Backing up the add-on carries its "zz/backup.json" into the backup set, deeper than the place
  // where an index is looked for.
  replace("20260101-000000-000-0000", "Core", "Core Addon", {"Interface/AddOns/Core"});
  EXPECT_EQ(rollback_latest_in(retail()).message, "Rolled back Core Addon.");
  // The listing must ignore the copied file too, or there would be a second entry.
  EXPECT_THAT(qm::install::list_backups(), SizeIs(1));

  // Creates an operation later than the finished one. The write that follows replaces its index
  // with one whose state is "swapping".
  write_index("20260101-000000-000-0001", "Other", "Other Addon", {{"file", game("a").string(), "/y"}});
  files.write(
      "appdata/Quillmarrow/Backups/20260101-000000-000-0001/Other/backup.json",
      R"({"packageId":"Other","packageName":"Other Addon","records":[{"kind":"file","originalPath":"/x","backupPath":"/y"}],"state":"swapping"})");
  // Rollback stops at the unfinished operation and does not fall back to the older finished one,
  // which would restore something other than the latest change.
  EXPECT_EQ(rollback_latest_in(retail()),
            qm::operation_failure("Rollback failed: the latest change to Other Addon has not finished."));
}

TEST_F(InstallBackups, ListsNewestFirstThenByNameWithoutCreatingTheFolder) {
  EXPECT_THAT(qm::install::list_backups(), IsEmpty());
  EXPECT_FALSE(fs::exists(backups_dir()));
  const std::vector<BackupRecord> one{{"file", "/g/a", "/b/a"}};
  // Two packages share one stamp and are written in the reverse of the expected order, so the name
  // has to decide between them.
  write_index("20260102-101500-250-0003", "b", "beta", one);
  write_index("20260102-101500-250-0003", "a", "Alpha", one);
  // The short stamp without milliseconds and counter is dated by its name as well. An index with
  // no records is still listed, although rollback would refuse it.
  write_index("20250101-000000", "c", "Old", {});
  // Has the newest stamp of the set but cannot be read, so it is left out and does not take first
  // place.
  files.write("appdata/Quillmarrow/Backups/20990101-000000-000-0000/broken/backup.json", "{");

  const auto listed = qm::install::list_backups();
  ASSERT_THAT(listed, SizeIs(3));
  EXPECT_EQ(listed[0].package_name, "Alpha");
  EXPECT_EQ(listed[1].package_name, "beta");
  EXPECT_EQ(listed[1].install_id, "20260102-101500-250-0003");
  EXPECT_EQ(listed[1].record_count, 1u);
  EXPECT_EQ(listed[1].path, (backups_dir() / "20260102-101500-250-0003/b").string());
  // Checks the start alone, which leaves open how the fraction ends and how the UTC offset is
  // written.
  EXPECT_THAT(listed[1].created_at, ::testing::StartsWith("2026-01-02T10:15:00.25"));
  EXPECT_EQ(listed[2].package_name, "Old");
  EXPECT_THAT(listed[2].created_at, ::testing::StartsWith("2025-01-01T00:00:00"));
}

// The night the clocks go back in Berlin, 02:00 to 03:00 comes twice: a backup at 02:50 summer
// time (00:50 UTC) and a later one at 02:10 winter time (01:10 UTC). Their stamps name two
// instants each, so the index files' times tell them apart; the later one is listed and restored first.
TEST_F(InstallBackups, TheRepeatedHourIsOrderedByTheInstantEachBackupWasMade) {
  // Replaces the UTC set by the constructor, as UTC has no repeated hour.
  env.set("TZ", "Europe/Berlin");
  // Sets the time of an index that already exists, so it has to follow the replace() that writes
  // it. Any later write to the index would undo it.
  const auto made = [&](const std::string& stamp, const std::string& utc_time) {
    const auto instant = qm::parse_rfc3339(utc_time);
    ASSERT_TRUE(instant);
    fs::last_write_time(
        backups_dir() / stamp / "Hand/backup.json",
        std::chrono::file_clock::from_sys(std::chrono::time_point_cast<std::chrono::seconds>(*instant)));
  };
  files.write("wow/_retail_/Interface/AddOns/Hand/Hand.toc", "## Version: 1\n");
  // This backup is the earlier one although its stamp is the higher: 025000 sorts after 021000.
  // Ordering by folder name would therefore restore the wrong backup.
  replace("20261025-025000-000-0000", "Hand", "Hand 1", {"Interface/AddOns/Hand"});
  made("20261025-025000-000-0000", "2026-10-25T00:50:00+00:00");
  files.write("wow/_retail_/Interface/AddOns/Hand/Hand.toc", "## Version: 2\n");
  replace("20261025-021000-000-0000", "Hand", "Hand 2", {"Interface/AddOns/Hand"});
  made("20261025-021000-000-0000", "2026-10-25T01:10:00+00:00");

  const auto listed = qm::install::list_backups();
  ASSERT_THAT(listed, SizeIs(2));
  // 01:10 UTC is 02:10 at +01:00 and 00:50 UTC is 02:50 at +02:00, so the clock times run against
  // the true order.
  EXPECT_EQ(listed[0].created_at, "2026-10-25T02:10:00+01:00");
  EXPECT_EQ(listed[1].created_at, "2026-10-25T02:50:00+02:00");
  EXPECT_EQ(rollback_latest_in(retail()), (qm::OperationResult{true, "Rolled back Hand 2.", 1}));
  // The second operation backed up version 2, so getting version 1 here would mean that the first
  // backup had been restored.
  EXPECT_EQ(test_support::read_file(game("Interface/AddOns/Hand/Hand.toc")), "## Version: 2\n");
}

// An earlier run's folder of the same local time (the repeated hour, a clock set back) keeps its
// own: the next stamp passes over it.
TEST_F(InstallBackups, AStampNeverNamesAFolderTheBackupSetHolds) {
  const std::string first = qm::install::backup_timestamp();
  // Works out the counter that the next call will try first, with the same wrap at ffff as the
  // stamps have.
  const unsigned next = (std::stoul(first.substr(20), nullptr, 16) + 1) & 0xffff;
  char counter[8];
  std::snprintf(counter, sizeof counter, "%04x", next);
  // Every millisecond of this second and the next, with the counter the next stamp would take.
  const auto second = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  // The next call may fall on any millisecond, so two whole seconds are filled with 2000 folders.
  // The test relies on reaching that call before the second of them ends.
  for (const auto start : {second, second + std::chrono::seconds(1)}) {
    const std::string stamp = qm::format_folder_stamp(std::chrono::time_point_cast<std::chrono::nanoseconds>(start));
    for (int millis = 0; millis < 1000; ++millis) {
      char name[40];
      // Builds a name in the form of a full stamp: 15 characters of date and time, the
      // milliseconds, then the expected counter.
      std::snprintf(name, sizeof name, "%s-%03d-%s", stamp.c_str(), millis, counter);
      fs::create_directories(backups_dir() / name);
    }
  }
  const std::string taken = qm::install::backup_timestamp();
  EXPECT_FALSE(fs::exists(backups_dir() / taken)) << taken;
  // The expected counter was used up on a name already taken, so the result carries the one after
  // it. If the first stamp ended in 0004, the folders hold 0005 and the new stamp must end in
  // 0006.
  EXPECT_EQ(std::stoul(taken.substr(20), nullptr, 16), (next + 1) & 0xffff) << taken;
}

}  // namespace
}  // namespace install_tests
