#pragma once
// The fake web service with its session endpoints on loopback, the app pointed at it, and a
// credential store of the test's own.
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "support/memory_credential_store.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

namespace auth_tests {

class SessionTest : public testing::Test {
 protected:
  SessionTest() : routes(service) {
    service.start();
    env.set("QUILLMARROW_SERVER_URL", service.base_url())
        .set("QUILLMARROW_TOOLKIT_URL", std::nullopt)
        .set("QUILLMARROW_VIEWER_TIER", std::nullopt);
  }

  // A token the service accepts, stored as an earlier sign-in would have left it.
  void sign_in_earlier(const std::string& token = "token-1") {
    routes.accept_token(token);
    ASSERT_EQ(store.write({"Quillmarrow", "server-session"}, token), std::nullopt);
  }
  std::optional<std::string> stored_token() { return store.read({"Quillmarrow", "server-session"}); }
  std::size_t requests_to(const std::string& path) const { return routes.received(path).size(); }

  fake_service::FakeService service;
  fake_service::AuthRoutes routes;
  test_support::MemoryCredentialStore store;
  test_support::ScopedEnv env;
};

}  // namespace auth_tests
