#pragma once
// A private app data folder, home and current folder, and a game folder with account folders.
#include "model/mplus_trash_saved_variable.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace mplus_trash_tests {

namespace fs = std::filesystem;

class MplusTrashHome : public ::testing::Test {
 protected:
  MplusTrashHome() : root(fs::canonical(dir.path())), previous_cwd(fs::current_path()) {
    env.set("LOCALAPPDATA", (root / "appdata").string()).set("HOME", (root / "home").string());
    for (const char* name : {"WOW_RETAIL_PATH", "WINEPREFIX", "ProgramFiles", "ProgramFiles(x86)"}) env.unset(name);
    // The development-layout fallback looks below the current folder: start from an empty one.
    fs::create_directories(root / "cwd");
    fs::current_path(root / "cwd");
  }
  ~MplusTrashHome() override { fs::current_path(previous_cwd); }

  fs::path retail() const { return root / "wow" / "_retail_"; }
  fs::path saved_variables(std::string_view account) const {
    return retail() / "WTF" / "Account" / account / "SavedVariables";
  }
  fs::path backups_root() const { return root / "appdata" / "Quillmarrow" / "Backups"; }
  fs::path resources() const { return root / "resources"; }

  void add_account(std::string_view account) const { fs::create_directories(saved_variables(account)); }
  fs::path write(const fs::path& path, std::string_view content) const {
    return dir.write(fs::relative(path, root).string(), content);
  }
  // The shipped set inside a resource folder.
  void ship_bundled_set(const fs::path& resource_folder) const {
    write(resource_folder / "MplusTrashSetup/SavedVariables/ExwindCore.lua", "ExwindCoreDB = {}\n");
    write(resource_folder / "MplusTrashSetup/SavedVariables/MythicDungeonCasts.lua", "MythicDungeonCastsDB = {}\n");
  }
  // The one run folder under Backups; fails the test unless there is exactly one.
  fs::path only_backup_run() const {
    std::vector<fs::path> runs;
    for (const auto& entry : fs::directory_iterator(backups_root())) runs.push_back(entry.path());
    EXPECT_EQ(runs.size(), 1u);
    return runs.empty() ? fs::path() : runs.front();
  }

  static qm::MplusTrashSavedVariable entry(std::string id, std::string file_name, std::string content) {
    return {std::move(id), std::move(file_name), "1", std::move(content), std::nullopt};
  }

  test_support::TempDir dir;
  fs::path root;
  fs::path previous_cwd;
  test_support::ScopedEnv env;
};

}  // namespace mplus_trash_tests
