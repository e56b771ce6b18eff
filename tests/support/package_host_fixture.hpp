#pragma once
// A running stand-in for GitHub and CurseForge with the app's endpoint settings pointed at it,
// and no GitHub token unless a test sets one.
#include "fake-service/fake_service.hpp"
#include "fake-service/package_host_routes.hpp"
#include "support/scoped_env.hpp"

#include <string>

namespace test_support {

class PackageHostFixture {
 public:
  PackageHostFixture() {
    service.start();
    for (const auto& [name, value] : hosts.endpoint_variables()) env.set(name, value);
    env.unset("QUILLMARROW_GITHUB_TOKEN");
  }
  // Stopped before the routes its handlers use go away.
  ~PackageHostFixture() { service.stop(); }

  // "http://localhost:{port}/{path}": an address on the GitHub web host.
  std::string github(const std::string& path) const { return hosts.github_web_url() + "/" + path; }
  // "http://127.0.0.1:{port}/{path}": an address on the CurseForge web site.
  std::string curseforge(const std::string& path) const { return service.base_url() + "/" + path; }
  std::string api(const std::string& path) const {
    return hosts.github_web_url() + fake_service::kGithubApiPrefix + "/" + path;
  }

  fake_service::FakeService service;
  fake_service::PackageHostRoutes hosts{service};
  ScopedEnv env;
};

}  // namespace test_support
