/*
 * Checks how the web service's address is chosen from two environment variables and how an
 * endpoint is joined to it. The server variable is tried first, then the toolkit one, and the
 * built-in address is used when neither leaves anything after trimming. Joining starts from that
 * same choice, keeps its scheme, host and port, and puts the endpoint in place of the rest. The
 * settings are read from the process environment, so each case sets its variables before it calls
 * the code under test.
 */
#include "auth/server_address.hpp"

#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

namespace {

using test_support::ScopedEnv;

// An empty optional leaves the variable unset, which is a different input from a blank one; both
// are passed over.
struct BaseCase {
  const char* label;
  std::optional<std::string> server;
  std::optional<std::string> toolkit;
  std::string expected;  // "builtin" for the built-in address
};

TEST(ServerBaseUrl, FirstUsableVariableWinsTrimmedWithoutTrailingSlashes) {
  // Trimming and slash removal come before the test for emptiness: " /// " becomes "///" and then
  // nothing, so the next variable gets its turn. A toolkit address is cut at the first
  // /v1/toolkit, so "/v1/toolkit" alone also leaves nothing.
  const BaseCase cases[] = {
      {"server origin with slashes and a blank", "https://guild.example.org/// ", std::nullopt,
       "https://guild.example.org"},
      {"server wins over toolkit", " http://127.0.0.1:8080/ ", "https://other.example/v1/toolkit",
       "http://127.0.0.1:8080"},
      {"server keeps its path", "https://guild.example.org/api/", std::nullopt, "https://guild.example.org/api"},
      {"toolkit before /v1/toolkit", std::nullopt, "https://guild.example.org/v1/toolkit?guild=abc",
       "https://guild.example.org"},
      {"toolkit only the first occurrence", std::nullopt, " https://g.example/base/v1/toolkit/v1/toolkit",
       "https://g.example/base"},
      {"toolkit without the endpoint is used whole", std::nullopt, " https://g.example/snapshot.json// ",
       "https://g.example/snapshot.json"},
      {"blank server passes to toolkit", "   ", "https://g.example/v1/toolkit", "https://g.example"},
      {"only slashes pass over", " /// ", "//", "builtin"},
      {"toolkit that is only the endpoint", std::nullopt, "/v1/toolkit", "builtin"},
      {"nothing set", std::nullopt, std::nullopt, "builtin"},
      {"not valid text passes over", "https://bad\xff.example", std::nullopt, "builtin"},
  };
  for (const BaseCase& c : cases) {
    SCOPED_TRACE(c.label);
    ScopedEnv env;
    // Both variables are given in every case, because a toolkit value left from elsewhere would
    // change the cases that expect the built-in address.
    env.set("QUILLMARROW_SERVER_URL", c.server).set("QUILLMARROW_TOOLKIT_URL", c.toolkit);
    const std::string expected = c.expected == "builtin" ? std::string(qm::auth::builtin_server_url()) : c.expected;
    EXPECT_EQ(qm::auth::server_base_url(), expected);
  }
}

TEST(ServerBaseUrl, BuiltInAddressIsAnHttpsOrigin) {
  const std::string_view builtin = qm::auth::builtin_server_url();
  ASSERT_TRUE(builtin.starts_with("https://"));
  EXPECT_EQ(builtin.substr(8).find_first_of("/?#"), std::string_view::npos);
}

}  // namespace

namespace {

TEST(JoinServerUrl, EndpointPathReplacesTheBasePathAndQuery) {
  struct Case {
    const char* base;
    const char* joined;  // empty: the base is not a URL
  };
  // "guild.example.org" has no scheme, yet it is not passed over for the built-in address: it is
  // chosen as the base and fails when the endpoint is joined.
  const Case cases[] = {
      {"https://guild.example.org", "https://guild.example.org/auth/me"},
      {"https://guild.example.org/api", "https://guild.example.org/auth/me"},
      {"https://guild.example.org/api/v2/?token=x", "https://guild.example.org/auth/me"},
      {"HTTP://127.0.0.1:8080/base", "http://127.0.0.1:8080/auth/me"},
      {"guild.example.org", ""},
      {"https://bad host.example", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    test_support::ScopedEnv env;
    env.set("QUILLMARROW_SERVER_URL", c.base);
    const auto joined = qm::auth::join_server_url("/auth/me");
    if (*c.joined) {
      ASSERT_TRUE(joined) << joined.error();
      EXPECT_EQ(*joined, c.joined);
    } else {
      ASSERT_FALSE(joined);
      // The message repeats the base as it was set, so the user can recognise the faulty setting.
      EXPECT_EQ(joined.error(), std::string("The web service address is not a valid URL: ") + c.base);
    }
  }
}

}  // namespace
