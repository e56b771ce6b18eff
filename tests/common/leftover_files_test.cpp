// What killed processes leave in the app's folders: the safe writer's temporary files, unreadable
// state files and backup folders that must not be reused.
#include "common/app_data_dir.hpp"
#include "common/app_data_sweep.hpp"
#include "common/files/fresh_folder.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/files/state_file.hpp"
#include "support/killed_writer.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

namespace common_tests {
namespace {

namespace fs = std::filesystem;
using test_support::read_file;

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(TemporaryWriter, ReadsOnlyTheSafeWritersOwnNames) {
  const struct {
    const char* name;
    std::optional<pid_t> writer;
  } cases[] = {
      {".presets-state.json.tmp-4242-7", 4242},
      {".a.tmp-b.tmp-12-0", 12},
      {".TimelineReminders.lua.tmp-1-99", 1},
      {"presets-state.json.tmp-4242-7", std::nullopt},  // not hidden
      {"..tmp-1-2", std::nullopt},                      // no target name
      {".x.tmp-1", std::nullopt},                       // no counter
      {".x.tmp--1-2", std::nullopt},                    // no process
      {".x.tmp-0-2", std::nullopt},                     // no such process id
      {".x.tmp-1-2a", std::nullopt},                    // trailing text
      {".x.tmp-99999999999999999999-1", std::nullopt},  // beyond any process id
  };
  for (const auto& c : cases) EXPECT_EQ(qm::temporary_writer(c.name), c.writer) << c.name;
}

TEST(SafeFileWrite, AWriteClearsWhatAKilledWriterLeftForItsTarget) {
  test_support::TempDir dir;
  // Beside a manifest the user saved: a killed save's leftover, and another file's.
  const fs::path left = test_support::leave_partial_of_killed_writer(dir.path() / "guild.json");
  const fs::path other = test_support::leave_partial_of_killed_writer(dir.path() / "notes.txt");
  ASSERT_EQ(qm::write_file_atomically(dir.path() / "guild.json", "{}", qm::MissingFolders::fail), std::nullopt);
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"guild.json", other.filename().string()})) << left;
}

TEST(SafeFileWrite, StartUpSweepsTheAppDataFolderAndStagedUpdates) {
  test_support::TempDir dir;
  test_support::ScopedEnv env("LOCALAPPDATA", dir.path().string().c_str());
  const fs::path data = qm::app_data_dir();
  const fs::path leftovers[] = {test_support::leave_partial_of_killed_writer(data / "presets-state.json"),
                                test_support::leave_partial_of_killed_writer(data / "Updates/1.2.0/Setup.run")};
  // A running process's temporary, and the files themselves, stay.
  const fs::path kept[] = {dir.write("Quillmarrow/.cleanup-state.json.tmp-1-0", "init runs"),
                           dir.write("Quillmarrow/presets-state.json", "{}"),
                           dir.write("Quillmarrow/Updates/1.2.0/Setup.run", "installer")};

  qm::sweep_app_data_temporaries();
  for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
  for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST(FreshFolder, NeverHandsOutAFolderOrFileThatIsThere) {
  test_support::TempDir dir;
  const fs::path parent = dir.path() / "Backups" / "saved-variables";
  const qm::Result<fs::path> first = qm::create_fresh_folder(parent, "raid-1");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, parent / "raid-1");
  dir.write("Backups/saved-variables/raid-1-2", "a file of the next name");
  const qm::Result<fs::path> second = qm::create_fresh_folder(parent, "raid-1");
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(*second, parent / "raid-1-3");
  EXPECT_TRUE(fs::is_directory(*second));

  dir.write("blocked", "a file where the parent goes");
  const qm::Result<fs::path> blocked = qm::create_fresh_folder(dir.path() / "blocked", "x");
  ASSERT_FALSE(blocked);
  EXPECT_THAT(blocked.error(), ::testing::HasSubstr("(os error"));
}

class StateFileReplace : public ::testing::Test {
 protected:
  qm::Result<qm::StateFileWrite> replace(std::string_view bytes) {
    return qm::replace_state_file(file, bytes, [](std::string_view current) { return current.starts_with("ok"); });
  }
  std::set<std::string> asides() const {
    std::set<std::string> names;
    for (const std::string& name : names_in(dir.path())) {
      if (name.starts_with("state.json.unreadable-")) names.insert(name);
    }
    return names;
  }

  test_support::TempDir dir;
  fs::path file = dir.path() / "state.json";
};

TEST_F(StateFileReplace, AReadableOrMissingFileIsSimplyReplaced) {
  const qm::Result<qm::StateFileWrite> created = replace("ok 1");
  ASSERT_TRUE(created) << created.error();
  EXPECT_EQ(created->notice, std::nullopt);
  const qm::Result<qm::StateFileWrite> replaced = replace("ok 2");
  ASSERT_TRUE(replaced) << replaced.error();
  EXPECT_EQ(replaced->notice, std::nullopt);
  EXPECT_EQ(read_file(file), "ok 2");
  EXPECT_TRUE(asides().empty());
}

TEST_F(StateFileReplace, AnUnreadableFileIsKeptAsideUnderItsOwnNameEachTime) {
  dir.write("state.json", "damaged once");
  const qm::Result<qm::StateFileWrite> first = replace("ok new");
  ASSERT_TRUE(first) << first.error();
  dir.write("state.json", "damaged twice");
  const qm::Result<qm::StateFileWrite> second = replace("ok newer");
  ASSERT_TRUE(second) << second.error();

  EXPECT_EQ(read_file(file), "ok newer");
  const std::set<std::string> kept = asides();
  ASSERT_EQ(kept.size(), 2u);
  std::set<std::string> contents;
  for (const std::string& name : kept) {
    EXPECT_THAT(name, ::testing::MatchesRegex(R"(state\.json\.unreadable-[0-9]{8}-[0-9]{6}-[0-9]{3}(-[0-9]+)?)"));
    contents.insert(read_file(dir.path() / name));
  }
  EXPECT_EQ(contents, (std::set<std::string>{"damaged once", "damaged twice"}));
  ASSERT_TRUE(second->notice);
  EXPECT_THAT(
      *second->notice,
      ::testing::MatchesRegex(R"(state\.json could not be read; it was kept as state\.json\.unreadable-[-0-9]+ and )"
                              R"(a new one was written\.)"));
}

TEST_F(StateFileReplace, WhatCannotBeReadAtAllIsMovedAsideWhole) {
  dir.write("state.json/inside", "a folder where the file goes");
  const qm::Result<qm::StateFileWrite> written = replace("ok");
  ASSERT_TRUE(written) << written.error();
  EXPECT_TRUE(written->notice);
  EXPECT_EQ(read_file(file), "ok");
  ASSERT_EQ(asides().size(), 1u);
  EXPECT_EQ(read_file(dir.path() / *asides().begin() / "inside"), "a folder where the file goes");
}

}  // namespace
}  // namespace common_tests
