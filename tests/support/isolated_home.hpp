#pragma once
// Points the app data folder and the home folder into a test's own folder and clears every
// variable through which a test would see the machine's game folders, viewer tier or web service.
#include "support/scoped_env.hpp"

#include <filesystem>

namespace test_support {

inline ScopedEnv& isolate_home(ScopedEnv& env, const std::filesystem::path& home) {
  return env.set("LOCALAPPDATA", (home / "appdata").string())
      .set("HOME", home.string())
      .set("XDG_DATA_HOME", std::nullopt)
      .set("WINEPREFIX", std::nullopt)
      .set("WOW_RETAIL_PATH", std::nullopt)
      .set("ProgramFiles", std::nullopt)
      .set("ProgramFiles(x86)", std::nullopt)
      .set("ProgramData", std::nullopt)
      .set("QUILLMARROW_VIEWER_TIER", std::nullopt)
      .set("QUILLMARROW_SERVER_URL", std::nullopt);
}

}  // namespace test_support
