#pragma once
// The fake guild service's sign-up and scout endpoints on loopback, the app pointed at it, an
// in-memory keyring, and the real command table and dispatcher to call commands through.
#include "fake-service/fake_service.hpp"
#include "fake-service/raid_signup_routes.hpp"
#include "fake-service/scout_routes.hpp"
#include "support/command_harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

class GuildServiceTest : public testing::Test {
 protected:
  GuildServiceTest() : signup_routes(service), scout_routes(service) {
    service.start();
    env.set("QUILLMARROW_SERVER_URL", service.base_url()).unset("QUILLMARROW_TOOLKIT_URL");
  }

  void sign_in(const std::string& token = "token-1") {
    ASSERT_EQ(harness.quiet.credentials.write({"Quillmarrow", "server-session"}, token), std::nullopt);
  }

  // The command's answer, through the dispatcher as the page would call it.
  qm::CommandAnswer call(const std::string& name, const std::string& arguments_json = "{}") {
    return harness.call(name, arguments_json);
  }

  fake_service::FakeService service;
  fake_service::RaidSignupRoutes signup_routes;
  fake_service::ScoutRoutes scout_routes;
  CommandHarness harness;
  ScopedEnv& env = harness.env;
};

}  // namespace test_support
