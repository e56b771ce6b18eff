/*
 * Points LOCALAPPDATA at a temporary folder before a test body runs, so code that looks its app
 * data up there works inside that folder. The path methods only compute paths and touch nothing;
 * the write methods and add_account change the disk, so each test decides which accounts and files
 * exist.
 */
#pragma once
// A private app data folder and a game folder with account SavedVariables, per test.
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace presets_tests {

class PresetsHome : public ::testing::Test {
 protected:
  PresetsHome() { env.set("LOCALAPPDATA", (home.path() / "appdata").string()); }

  std::filesystem::path app_data() const { return home.path() / "appdata" / "Quillmarrow"; }
  std::filesystem::path state_file() const { return app_data() / "presets-state.json"; }
  std::filesystem::path retail() const { return home.path() / "wow" / "_retail_"; }
  std::filesystem::path saved_variables(std::string_view account) const {
    return retail() / "WTF" / "Account" / account / "SavedVariables";
  }
  // An account folder with an empty SavedVariables folder.
  void add_account(std::string_view account) const { std::filesystem::create_directories(saved_variables(account)); }
  std::filesystem::path write_saved_variable(std::string_view account, std::string_view file,
                                             std::string_view text) const {
    return home.write("wow/_retail_/WTF/Account/" + std::string(account) + "/SavedVariables/" + std::string(file),
                      text);
  }
  void write_state(std::string_view text) const { home.write("appdata/Quillmarrow/presets-state.json", text); }

  // Declared before env, so the constructor body can use both, and env is destroyed first, while
  // the folder object still exists.
  test_support::TempDir home;
  test_support::ScopedEnv env;
};

}  // namespace presets_tests
