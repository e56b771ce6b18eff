#pragma once
// A toolkit service on loopback and a private app data folder and home, so a test sees only its
// own cache file and no game folder of the machine it runs on.
#include "common/signed_out_viewer.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "model/app_state.hpp"
#include "model/auth_viewer.hpp"
#include "readiness/toolkit_fetch.hpp"
#include "support/isolated_home.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace readiness_tests {

class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() {
    service.start();
    test_support::isolate_home(env, home.path()).set("QUILLMARROW_TOOLKIT_URL", toolkit_url());
  }
  ~ToolkitTest() override { service.stop(); }

  std::string toolkit_url() const { return service.base_url() + fake_service::kToolkitPath; }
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
