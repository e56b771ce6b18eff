#include "common/http/url.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Url, ParsesAndNormalises) {
  const struct {
    const char* text;
    const char* serialized;
  } cases[] = {
      {"HTTPS://Example.COM:443/a/./b/../c?x=1#top", "https://example.com/a/c?x=1#top"},
      {"http://example.com", "http://example.com/"},
      {"http://example.com:8080", "http://example.com:8080/"},
      {"  http://example.com/a b\t\n  ", "http://example.com/a%20b"},
      {"http:\\\\example.com\\x\\y", "http://example.com/x/y"},
      {"http://user:pa ss@example.com/", "http://user:pa%20ss@example.com/"},
      {"http://127.1/", "http://127.0.0.1/"},
      {"http://0x7f.0.0.1/", "http://127.0.0.1/"},
      {"http://[::1]:5000/x", "http://[::1]:5000/x"},
      {"http://bücher.example/", "http://xn--bcher-kva.example/"},
      {"https://example.com/a/%2e%2E/x/./y/..", "https://example.com/x/"},
      {"https://example.com/?q=a b'", "https://example.com/?q=a%20b%27"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"app://localhost/index.html", "app://localhost/index.html"},
      {"a:/.//p", "a:/.//p"},
      {"a:/x/..//p", "a:/.//p"},
  };
  for (const auto& c : cases) {
    const auto url = qm::parse_url(c.text);
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(url->serialize(), c.serialized) << c.text;
  }
  for (const char* bad : {"", "example.com/x", "http://", "http://exa mple.com/", "http://example.com:99999/",
                          "http://example.com:12a/", "http://256.0.0.1/", "1http://x/"})
    EXPECT_FALSE(qm::parse_url(bad)) << bad;
}

TEST(Url, PartsAndPorts) {
  const auto url = qm::parse_url("https://api.example.com:8443/repos/o/r?per_page=5#f");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "https");
  EXPECT_EQ(url->host, "api.example.com");
  EXPECT_EQ(url->effective_port(), 8443);
  EXPECT_EQ(url->path, "/repos/o/r");
  EXPECT_EQ(url->query, "per_page=5");
  EXPECT_EQ(url->fragment, "f");
  EXPECT_EQ(url->origin(), "https://api.example.com:8443");
  EXPECT_EQ(qm::parse_url("http://x.example")->effective_port(), 80);
  EXPECT_EQ(qm::parse_url("https://x.example:443")->port, std::nullopt);
}

TEST(Url, ResolvesReferences) {
  const auto base = *qm::parse_url("https://example.com/a/b/c?q=1#frag");
  const struct {
    const char* reference;
    const char* resolved;
  } cases[] = {
      {"d", "https://example.com/a/b/d"},
      {"../d", "https://example.com/a/d"},
      {"/root", "https://example.com/root"},
      {"?other", "https://example.com/a/b/c?other"},
      {"#next", "https://example.com/a/b/c?q=1#next"},
      {"//cdn.example.net/file.zip", "https://cdn.example.net/file.zip"},
      {"http://elsewhere.example/x", "http://elsewhere.example/x"},
      {"", "https://example.com/a/b/c?q=1"},
  };
  for (const auto& c : cases) {
    const auto url = qm::resolve_url(base, c.reference);
    ASSERT_TRUE(url) << c.reference;
    EXPECT_EQ(url->serialize(), c.resolved) << c.reference;
  }
  // A path of "//" without a host stays a path when resolved against.
  EXPECT_EQ(qm::resolve_url(*qm::parse_url("a:/.//p/q"), "r")->serialize(), "a:/.//p/r");
  EXPECT_EQ(qm::resolve_url(*qm::parse_url("a:/.//p/q"), "?x")->serialize(), "a:/.//p/q?x");
}

TEST(Url, HostRules) {
  for (const char* host : {"localhost", "LOCALHOST", "app.localhost", "127.0.0.1", "127.8.9.10", "[::1]"})
    EXPECT_TRUE(qm::is_loopback_host(host)) << host;
  for (const char* host : {"example.com", "128.0.0.1", "localhost.example.com", "[::2]", ""})
    EXPECT_FALSE(qm::is_loopback_host(host)) << host;

  const auto a = *qm::parse_url("https://github.com/o/r");
  EXPECT_TRUE(qm::same_host_and_port(a, *qm::parse_url("http://GitHub.com:443/x")));
  EXPECT_FALSE(qm::same_host_and_port(a, *qm::parse_url("https://github.com:8443/")));
  EXPECT_FALSE(qm::same_host_and_port(a, *qm::parse_url("https://api.github.com/")));
}

TEST(Url, JoinsPathsAndEncodesValues) {
  EXPECT_EQ(qm::with_appended_path(*qm::parse_url("https://svc.example/base/?x#y"), "/v1/raid-signups").serialize(),
            "https://svc.example/base/v1/raid-signups");
  EXPECT_EQ(qm::with_appended_path(*qm::parse_url("https://svc.example"), "auth/me").serialize(),
            "https://svc.example/auth/me");
  EXPECT_EQ(qm::percent_encode_all("my guild/eu-1 é"), "my%20guild%2Feu%2D1%20%C3%A9");
  EXPECT_EQ(qm::percent_decode("a%2Fb%zz%4"), "a/b%zz%4");
}

}  // namespace
