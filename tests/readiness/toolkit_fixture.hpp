#pragma once
// A toolkit service on loopback and a private app data folder and home, so a test sees only its
// own cache file and no game folder of the machine it runs on.
#include "support/scoped_env.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "model/app_state.hpp"
#include "model/auth_viewer.hpp"
#include "readiness/toolkit_fetch.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace readiness_tests {

class ToolkitTest : public ::testing::Test {
protected:
  ToolkitTest() {
    service.start();
    env.set("LOCALAPPDATA", (home.path() / "appdata").string())
        .set("HOME", home.path().string())
        .set("XDG_DATA_HOME", std::nullopt)
        .set("WINEPREFIX", std::nullopt)
        .set("WOW_RETAIL_PATH", std::nullopt)
        .set("ProgramFiles", std::nullopt)
        .set("ProgramFiles(x86)", std::nullopt)
        .set("ProgramData", std::nullopt)
        .set("QUILLMARROW_VIEWER_TIER", std::nullopt)
        .set("QUILLMARROW_SERVER_URL", std::nullopt)
        .set("QUILLMARROW_TOOLKIT_URL", toolkit_url());
  }
  ~ToolkitTest() override { service.stop(); }

  std::string toolkit_url() const { return service.base_url() + fake_service::toolkit_path; }
  std::filesystem::path cache_path() const { return qm::readiness::toolkit_cache_path(); }

  // A scan viewer of the given tier, as if the web service had answered it.
  static auto viewer_of(std::string tier) {
    return [tier] {
      qm::AuthViewer viewer = qm::signed_out_viewer();
      viewer.tier = tier;
      return viewer;
    };
  }

  test_support::TempDir home;
  fake_service::FakeService service;
  fake_service::ToolkitRoutes toolkit{service};
  test_support::ScopedEnv env;
};

}  // namespace readiness_tests
