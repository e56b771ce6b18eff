/*
 * Checks which folder is chosen for the application's data as the environment changes:
 * LOCALAPPDATA first, then XDG_DATA_HOME, then .local/share under HOME, and the system's temporary
 * folder when none is set.
 */
#include "common/app_data_dir.hpp"

#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using test_support::ScopedEnv;
using test_support::TempDir;

TEST(AppDataDir, FollowsTheEnvironmentAndCreatesNothing) {
  TempDir dir;
  {
    ScopedEnv local("LOCALAPPDATA", (dir.path() / "Local").c_str());
    EXPECT_EQ(qm::app_data_dir(), dir.path() / "Local/Quillmarrow");
  }
  {
    ScopedEnv local("LOCALAPPDATA", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", (dir.path() / "xdg").c_str());
    EXPECT_EQ(qm::app_data_dir(), dir.path() / "xdg/Quillmarrow");
  }
  {
    // An empty LOCALAPPDATA and a relative XDG_DATA_HOME both count as unset, so the choice falls
    // to HOME.
    ScopedEnv local("LOCALAPPDATA", "");
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", dir.path().c_str());
    EXPECT_EQ(qm::app_data_dir(), dir.path() / ".local/share/Quillmarrow");
  }
  {
    ScopedEnv local("LOCALAPPDATA", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(qm::app_data_dir(), fs::temp_directory_path() / "Quillmarrow");
  }
  // Working out the path must not create it.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
