// Where Recruit Scout's requests go, beside the session's base address, for each environment.
#include "scout/scout_server_address.hpp"

#include "auth/server_address.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(ScoutServerAddress, FromTheEnvironment) {
  const std::string builtin(qm::auth::builtin_server_url());
  // The server variable wins if something is left after trimming blanks and trailing slashes, so
  // "/" counts as unset. With two "/v1" parts in the toolkit address, the scout address ends
  // before the first and the service address before the last. For a bare "/v1/toolkit" the scout
  // address is empty, while the service falls back to the built-in one.
  const struct {
    std::optional<std::string> server;
    std::optional<std::string> toolkit;
    std::string scout;
    std::string service;
  } cases[] = {
      {"  https://guild.example//  ", std::nullopt, "https://guild.example", "https://guild.example"},
      {"   ", "https://t.example/api/v1/toolkit", "https://t.example/api", "https://t.example/api"},
      {"/", "https://t.example/api/v1/toolkit/stable", "https://t.example/api", "https://t.example/api"},
      {std::nullopt, "https://t.example/v1/", builtin, "https://t.example/v1"},
      {std::nullopt, "https://t.example/toolkit", builtin, "https://t.example/toolkit"},
      {std::nullopt, "https://t.example/a/v1/b/v1/toolkit", "https://t.example/a", "https://t.example/a/v1/b"},
      {std::nullopt, "/v1/toolkit", "", builtin},
      {std::nullopt, std::nullopt, builtin, builtin},
  };
  for (const auto& c : cases) {
    // Made anew for each row, with both variables set each time, so that no address carries over
    // from the row before.
    test_support::ScopedEnv env;
    env.set("QUILLMARROW_SERVER_URL", c.server).set("QUILLMARROW_TOOLKIT_URL", c.toolkit);
    EXPECT_EQ(qm::scout::scout_server_base_url(), c.scout) << c.server.value_or("-") << " " << c.toolkit.value_or("-");
    EXPECT_EQ(qm::auth::server_base_url(), c.service) << c.server.value_or("-") << " " << c.toolkit.value_or("-");
  }
}

}  // namespace
