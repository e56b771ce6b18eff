/*
 * Drives the HTTP client against real local servers and checks the bodies, headers and exact error
 * texts it returns. Handlers are set on a fake service, then requests go out through get, send,
 * stream or download, and an echo handler shows which headers really arrived. Most limits are
 * tested by shrinking one setting of the standard client, so that a wait of seconds becomes one of
 * a fraction. Error texts tell the phase that failed: before the head it is the sending, after it
 * the body. Handlers that hang must be released before their server can end.
 */
#include "common/http/http_client.hpp"

#include "fake-service/fake_service.hpp"
#include "fake-service/stalled_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using fake_service::FakeService;
using qm::http::Client;
using test_support::ScopedEnv;

// Answers every GET under /echo with the request's headers, one "name: value" per line.
void add_echo(FakeService& service) {
  // The open-ended pattern also answers the paths that the redirect tests send the client to, such
  // as /echo/after-redirect.
  service.server().Get(R"(/echo.*)", [](const httplib::Request& request, httplib::Response& response) {
    std::string text;
    for (const auto& [name, value] : request.headers) text += name + ": " + value + "\n";
    response.set_content(text, "text/plain");
  });
}

// Finds a header in an echoed body and gives its value, or nothing if the server did not receive
// it. Names are compared without regard to case, as HTTP does. It relies on the newline that
// add_echo puts after every header: stepping past it leads to the next line or to the end of the
// body, which ends the loop.
std::optional<std::string> echoed(const std::string& body, const std::string& name) {
  const std::string prefix = name + ": ";
  for (size_t at = 0; at < body.size();) {
    const size_t end = body.find('\n', at);
    const std::string line = body.substr(at, end - at);
    if (line.size() >= prefix.size() && strncasecmp(line.c_str(), prefix.c_str(), prefix.size()) == 0)
      return line.substr(prefix.size());
    at = end + 1;
  }
  return std::nullopt;
}

// Starts from the standard settings, so a test differs from the real client in nothing but what it
// changes here.
Client client_with(const std::function<void(qm::http::ClientSettings&)>& change) {
  auto settings = qm::http::build_http_client()->settings();
  change(settings);
  return Client(settings);
}

Client client_with_timeout(std::chrono::milliseconds timeout) {
  return client_with([timeout](qm::http::ClientSettings& settings) { settings.timeout = timeout; });
}

// Gives each test a service of its own with the echo handler in place, so handlers added by one
// test are not there in the next.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    add_echo(service_);
    service_.start();
  }
  FakeService service_;
};

// Pins the values a client has when nobody changes them; the other tests shorten them to finish
// quickly.
TEST_F(HttpClientTest, SendsTheUserAgentAndTheStandardTimeout) {
  auto client = qm::http::build_http_client();
  ASSERT_TRUE(client) << client.error();
  EXPECT_EQ(client->settings().timeout, 45s);
  EXPECT_EQ(client->settings().idle_timeout, 15s);
  EXPECT_EQ(client->settings().download_floor.bytes, 1024u);
  EXPECT_EQ(client->settings().download_floor.window, 30s);
  // Compares addresses: the client must watch the one signal of the whole app, not a copy that
  // nobody would raise.
  EXPECT_EQ(client->settings().stop, &qm::app_stop());
  auto response = client->get(service_.base_url() + "/echo");
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(echoed(response->body, "User-Agent"), "Quillmarrow/0.1");
  EXPECT_EQ(echoed(response->body, "Authorization"), std::nullopt);
  // The header is found although the server spelled it differently.
  EXPECT_EQ(response->header("CONTENT-TYPE"), "text/plain");
  EXPECT_EQ(response->url, service_.base_url() + "/echo");
}

// An answer with a failing status is still an answer: the call succeeds and the body can be read.
// It becomes an error text only when status_error is asked for, which names the status and the
// address.
TEST_F(HttpClientTest, StatusFailuresNameTheStatusAndTheAddress) {
  for (int status : {404, 401, 418, 500, 503, 599}) {
    service_.server().Get("/status/" + std::to_string(status), [status](const httplib::Request&, httplib::Response& r) {
      r.status = status;
      r.set_content("nope", "text/plain");
    });
  }
  // Codes from 400 count as the client's errors and those from 500 as the server's. 599 has no
  // standard phrase, so its number stands alone.
  const struct {
    int status;
    const char* text;
  } cases[] = {
      {404, "HTTP status client error (404 Not Found)"},
      {401, "HTTP status client error (401 Unauthorized)"},
      {418, "HTTP status client error (418 I'm a teapot)"},
      {500, "HTTP status server error (500 Internal Server Error)"},
      {503, "HTTP status server error (503 Service Unavailable)"},
      {599, "HTTP status server error (599)"},
  };
  auto client = qm::http::build_http_client();
  for (const auto& c : cases) {
    const std::string url = service_.base_url() + "/status/" + std::to_string(c.status);
    auto response = client->get(url);
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, c.status);
    EXPECT_EQ(response->body, "nope");
    EXPECT_EQ(response->status_error(), std::string(c.text) + " for url (" + url + ")");
  }
  auto ok = client->get(service_.base_url() + "/echo");
  // A status of 200 gives no error text at all.
  EXPECT_EQ(ok->status_error(), std::nullopt);
}

// Covers failures with no response to look at. A text that is no address fails without naming one,
// while an address with a scheme other than HTTP could be read and is named.
TEST_F(HttpClientTest, TransportAndBuilderFailures) {
  auto client = qm::http::build_http_client();
  EXPECT_EQ(client->get("not an address").error(), "builder error");
  EXPECT_EQ(client->get("ftp://files.example/x.zip").error(), "builder error for url (ftp://files.example/x.zip)");
  EXPECT_EQ(client->get("file:///etc/passwd").error(), "builder error for url (file:///etc/passwd)");

  // Starting a service and stopping it again gives a port on which nobody listens any more, so the
  // connection itself fails.
  FakeService closed;
  closed.start();
  const std::string gone = closed.base_url() + "/x";
  ASSERT_TRUE(client->get(closed.base_url() + "/health"));  // serving, so that stop() ends it
  closed.stop();
  EXPECT_EQ(client->get(gone).error(), "error sending request for url (" + gone + ")");
}

// One time-out covers both phases, and the error text shows which one it hit. The slow head sends
// nothing for 3 seconds; the stalled body sends its head and five bytes first.
TEST_F(HttpClientTest, TimesOutWaitingForTheHeadAndForTheBody) {
  service_.server().Get("/slow-head", [](const httplib::Request&, httplib::Response& r) {
    std::this_thread::sleep_for(3s);
    r.set_content("late", "text/plain");
  });
  service_.server().Get("/quick", [](const httplib::Request&, httplib::Response& r) {
    std::this_thread::sleep_for(100ms);
    r.set_content("in time", "text/plain");
  });
  service_.server().Get("/stalled-body", [](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      sink.write("start", 5);
      std::this_thread::sleep_for(3s);
      sink.done();
      return true;
    });
  });
  // Half the servers' 3-second pause, and well above the 100 ms of the quick answer, which must
  // get through.
  const Client client = client_with_timeout(1500ms);
  const std::string slow = service_.base_url() + "/slow-head";
  EXPECT_EQ(client.get(slow).error(), "error sending request for url (" + slow + ")");
  auto quick = client.get(service_.base_url() + "/quick");
  ASSERT_TRUE(quick) << quick.error();
  EXPECT_EQ(quick->body, "in time");
  const std::string stalled = service_.base_url() + "/stalled-body";
  EXPECT_EQ(client.get(stalled).error(), "request or response body error for url (" + stalled + ")");
}

// The token is trimmed at both ends and put after "Bearer ". An unset or blank token gives no
// header, and neither does one with a line break or another control character inside, since a
// header value cannot carry it. A tab inside is allowed.
TEST_F(HttpClientTest, GithubCredentialRules) {
  const struct {
    const char* token;
    std::optional<std::string> header;
  } cases[] = {
      {nullptr, std::nullopt},     {"  ghp_secret \n", "Bearer ghp_secret"},
      {"   ", std::nullopt},       {"ghp_a\nb", std::nullopt},
      {"ghp_a\x7f", std::nullopt}, {"ghp_a\tb", "Bearer ghp_a\tb"},
  };
  for (const auto& c : cases) {
    ScopedEnv token("QUILLMARROW_GITHUB_TOKEN", c.token);
    EXPECT_EQ(qm::http::github_authorization_from_env(), c.header) << (c.token ? c.token : "(unset)");
  }
}

// The token belongs to the host of the GitHub API address. It survives a redirect that stays on
// that host, and it must be gone as soon as a redirect or a direct request goes elsewhere.
TEST_F(HttpClientTest, GithubTokenGoesToGithubOnlyAndNeverAcrossARedirect) {
  FakeService github;
  add_echo(github);
  github.server().Get("/to-same-host", [](const httplib::Request&, httplib::Response& r) {
    r.set_redirect("/echo/after-redirect", 302);
  });
  github.start();
  const std::string other = service_.base_url();
  github.server().Get("/to-other-host", [other](const httplib::Request&, httplib::Response& r) {
    r.set_redirect(other + "/echo/stolen?", 302);
  });
  // The same server and port under another name. Only the name differs, so this shows that the
  // host itself is compared and not just the port.
  const std::string localhost_same_port = "http://localhost:" + std::to_string(github.port());
  github.server().Get("/to-other-name", [localhost_same_port](const httplib::Request&, httplib::Response& r) {
    r.set_redirect(localhost_same_port + "/echo/other-name", 307);
  });

  // Makes the fake service count as GitHub for this test. The spaces in the token below are there
  // to be trimmed.
  ScopedEnv api("QUILLMARROW_GITHUB_API_URL", github.base_url().c_str());
  ScopedEnv token("QUILLMARROW_GITHUB_TOKEN", " ghp_secret ");
  auto client = qm::http::build_http_client();
  ASSERT_TRUE(client);

  // Fetches an address, following redirects, and gives the Authorization header that the last
  // server saw.
  const auto authorization_at = [&](const std::string& url) {
    auto response = client->get(url);
    EXPECT_TRUE(response) << response.error();
    return response ? echoed(response->body, "Authorization") : std::nullopt;
  };
  EXPECT_EQ(authorization_at(github.base_url() + "/echo"), "Bearer ghp_secret");
  EXPECT_EQ(authorization_at(github.base_url() + "/to-same-host"), "Bearer ghp_secret");
  EXPECT_EQ(authorization_at(service_.base_url() + "/echo"), std::nullopt);
  EXPECT_EQ(authorization_at(github.base_url() + "/to-other-host"), std::nullopt);
  EXPECT_EQ(authorization_at(github.base_url() + "/to-other-name"), std::nullopt);
}

// A cookie among the client's default headers is sent with requests, but when a redirect leads
// from the first host to another it must be left behind, as the session it names is not the other
// server's business.
TEST_F(HttpClientTest, ClientWideCookieStaysWithTheFirstHost) {
  FakeService first;
  add_echo(first);
  const std::string other = service_.base_url();
  first.server().Get("/to-other-host", [other](const httplib::Request&, httplib::Response& r) {
    r.set_redirect(other + "/echo/elsewhere", 302);
  });
  first.start();
  auto client = qm::http::make_http_client({{"cookie", "qmw_session=secret"}});
  ASSERT_TRUE(client);
  const auto cookie_at = [&](const std::string& url) {
    auto response = client->get(url);
    EXPECT_TRUE(response) << response.error();
    return response ? echoed(response->body, "Cookie") : std::nullopt;
  };
  EXPECT_EQ(cookie_at(first.base_url() + "/echo"), "qmw_session=secret");
  EXPECT_EQ(cookie_at(first.base_url() + "/to-other-host"), std::nullopt);
}

// After 303 the client asks for the new address with GET and no body, whatever the first method
// was. After 307 it repeats the method and the body unchanged. The rest covers a cookie carried to
// another host name and two redirects that cannot be followed to an end.
TEST_F(HttpClientTest, RedirectsKeepOrChangeTheMethodAndDropCookiesAcrossHosts) {
  service_.server().Post("/submit",
                         [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/result", 303); });
  service_.server().Post("/keep",
                         [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/posted", 307); });
  service_.server().Get("/result", [](const httplib::Request& q, httplib::Response& r) {
    r.set_content("GET with body [" + q.body + "]", "text/plain");
  });
  service_.server().Post("/posted", [](const httplib::Request& q, httplib::Response& r) {
    r.set_content("POST with body [" + q.body + "]", "text/plain");
  });
  // The same port under another name is another host for the client.
  const std::string other = "http://localhost:" + std::to_string(service_.port());
  service_.server().Get(
      "/away", [other](const httplib::Request&, httplib::Response& r) { r.set_redirect(other + "/echo", 302); });
  service_.server().Get("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop", 302); });
  service_.server().Get(
      "/to-ftp", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("ftp://files.example/x", 302); });

  auto client = qm::http::make_http_client({{"cookie", "qmw_session=abc"}});
  ASSERT_TRUE(client);
  auto see_other =
      client->send(qm::http::Request::with_body("POST", service_.base_url() + "/submit", "{}", "application/json"));
  ASSERT_TRUE(see_other) << see_other.error();
  EXPECT_EQ(see_other->body, "GET with body []");
  // The response carries the address that finally answered, not the one first asked.
  EXPECT_EQ(see_other->url, service_.base_url() + "/result");
  auto kept = client->send(
      qm::http::Request::with_body("POST", service_.base_url() + "/keep", "{\"a\":1}", "application/json"));
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(kept->body, "POST with body [{\"a\":1}]");

  EXPECT_EQ(echoed(client->get(service_.base_url() + "/echo")->body, "Cookie"), "qmw_session=abc");
  // Default headers stay (they are the client's own); a cookie given with the request is dropped.
  auto plain = qm::http::make_http_client({});
  // This cookie comes with the request and not from the client, so it takes the other path through
  // the redirect code.
  auto request = qm::http::Request::get(service_.base_url() + "/away");
  request.headers.push_back({"cookie", "qmw_session=abc"});
  auto away = plain->send(request);
  ASSERT_TRUE(away) << away.error();
  EXPECT_EQ(echoed(away->body, "Cookie"), std::nullopt);

  // A redirect to itself would never end, so the client has to stop after some number of steps.
  // For the FTP target the error names the address that could not be followed, not the one asked
  // for.
  EXPECT_EQ(client->get(service_.base_url() + "/loop").error(),
            "error following redirect for url (" + service_.base_url() + "/loop)");
  EXPECT_EQ(client->get(service_.base_url() + "/to-ftp").error(),
            "error following redirect for url (ftp://files.example/x)");
}

// The certificate is made for exactly the address in use and is valid today, so the one thing
// wrong with it is that no trusted authority signed it.
TEST_F(HttpClientTest, RefusesAnUntrustedCertificate) {
  test_support::TempDir dir;
  const std::string key = (dir.path() / "key.pem").string(), cert = (dir.path() / "cert.pem").string();
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  httplib::SSLServer server(cert.c_str(), key.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/", [](const httplib::Request&, httplib::Response& r) { r.set_content("secret", "text/plain"); });
  // Binding comes before the thread starts because the address asked for below needs the port
  // number.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });

  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
  auto response = qm::http::build_http_client()->get(url);
  // The server is stopped and its thread joined before the first check. A failed ASSERT returns at
  // once, and destroying a thread that has not been joined would end the whole test program.
  server.stop();
  thread.join();
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error(), "error sending request for url (" + url + ")");
}

// A stream is limited by the time between two reads and not by its whole length, and the caller
// can end it from outside.
TEST_F(HttpClientTest, StreamsPiecesWithAPerReadTimeout) {
  service_.server().Get("/events", [](const httplib::Request&, httplib::Response& r) {
    // The offset counts the bytes sent so far: pieces go out at 0, 7 and 14, and at 21 the body
    // ends.
    r.set_chunked_content_provider("text/event-stream", [](size_t offset, httplib::DataSink& sink) {
      if (offset >= 3 * 7) {
        sink.done();
        return true;
      }
      std::this_thread::sleep_for(200ms);  // each gap is shorter than the read limit
      sink.write("data: x", 7);
      return true;
    });
  });
  service_.server().Get("/quiet", [](const httplib::Request&, httplib::Response& r) {
    // Sends one piece and then keeps quiet for 4 seconds, longer than the read limit and than the
    // stop awaited below.
    r.set_chunked_content_provider("text/event-stream", [](size_t, httplib::DataSink& sink) {
      sink.write(": hello\n\n", 9);
      std::this_thread::sleep_for(4s);
      sink.done();
      return true;
    });
  });
  auto client = qm::http::build_http_client();
  std::string received;
  int heads = 0;
  // The options hold the read limit and a question that is asked while waiting; left empty,
  // nothing is asked. The head callback runs once, before the pieces, and both callbacks return
  // true to go on.
  auto head = client->stream(
      qm::http::Request::get(service_.base_url() + "/events"), {1500ms, {}},
      [&](const qm::http::ResponseHead& h) { return ++heads, h.status == 200; },
      [&](std::string_view piece) { return received.append(piece), true; });
  ASSERT_TRUE(head) << head.error();
  EXPECT_EQ(heads, 1);
  EXPECT_EQ(received, "data: xdata: xdata: x");
  EXPECT_EQ(head->header("content-type"), "text/event-stream");

  const std::string quiet = service_.base_url() + "/quiet";
  // Both callbacks may be empty, here because the outcome alone matters.
  auto timed_out = client->stream(qm::http::Request::get(quiet), {1500ms, {}}, {}, {});
  EXPECT_EQ(timed_out.error(), "request or response body error for url (" + quiet + ")");

  // Asked to stop from outside while waiting: ends without a failure.
  std::atomic<bool> wanted{true};
  std::thread stopper([&] {
    std::this_thread::sleep_for(300ms);
    wanted = false;
  });
  const auto started = std::chrono::steady_clock::now();
  // The question turns false after 300 ms. Ending within 3 seconds shows that the wait itself was
  // broken off, since the server stays quiet for 4 seconds and the read limit is 10.
  auto stopped = client->stream(qm::http::Request::get(quiet), {10s, [&] { return wanted.load(); }}, {}, {});
  stopper.join();
  EXPECT_TRUE(stopped) << stopped.error();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

// A download either ends with the whole file at its target or with an error and nothing on disk,
// not even a temporary file.
TEST_F(HttpClientTest, DownloadsToAFileOrLeavesNothing) {
  const std::string payload(300000, 'z');
  service_.server().Get(
      "/file.zip", [&](const httplib::Request&, httplib::Response& r) { r.set_content(payload, "application/zip"); });
  service_.server().Get("/cut", [](const httplib::Request&, httplib::Response& r) {
    // Announces 1000 bytes and sends 7, so the client can tell that the body is incomplete.
    r.set_content_provider(1000, "application/zip", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("partial", 7);
      return false;  // the connection drops before the announced length
    });
  });
  service_.server().Get("/missing.zip", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });

  test_support::TempDir dir;
  auto client = qm::http::build_http_client();
  std::vector<std::pair<uint64_t, std::optional<uint64_t>>> progress;
  // Neither of the two folders exists yet; the download makes them.
  const auto target = dir.path() / "Staging/pkg/file.zip";
  auto head = client->download(
      service_.base_url() + "/file.zip", target,
      [&](uint64_t received, std::optional<uint64_t> total) { progress.emplace_back(received, total); });
  ASSERT_TRUE(head) << head.error();
  EXPECT_EQ(test_support::read_file(target), payload);
  ASSERT_GE(progress.size(), 2u);
  // Progress starts with a call at zero, as soon as the total is known from the head, and ends
  // with one at the full size.
  EXPECT_EQ(progress.front(), std::pair(uint64_t{0}, std::optional<uint64_t>(payload.size())));
  EXPECT_EQ(progress.back(), std::pair(uint64_t{payload.size()}, std::optional<uint64_t>(payload.size())));

  const auto missing = service_.base_url() + "/missing.zip";
  // Unlike get, a download turns a failing status into an error, so that an error page is not
  // stored under the name of the file.
  EXPECT_EQ(client->download(missing, dir.path() / "missing.zip", {}).error(),
            "HTTP status client error (404 Not Found) for url (" + missing + ")");
  const auto cut = service_.base_url() + "/cut";
  EXPECT_EQ(client->download(cut, dir.path() / "cut.zip", {}).error(),
            "request or response body error for url (" + cut + ")");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing.zip"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "cut.zip"));
  // The one name left is the Staging folder of the good download.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// A body sent as `pieces` pieces of `piece_bytes`, each after `gap`.
void serve_paced(FakeService& service, const std::string& path, int pieces, std::size_t piece_bytes,
                 std::chrono::milliseconds gap) {
  // Everything is captured by value because the handler runs later, when this function has
  // returned.
  service.server().Get(path, [=](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("application/zip", [=](size_t offset, httplib::DataSink& sink) {
      // The offset tells how much has been sent: with 20 pieces of 1024 bytes the body ends at
      // 20,480.
      if (offset >= static_cast<std::size_t>(pieces) * piece_bytes) return sink.done(), true;
      std::this_thread::sleep_for(gap);
      const std::string piece(piece_bytes, 'p');
      return sink.write(piece.data(), piece.size());
    });
  });
}

TEST_F(HttpClientTest, DownloadsAndStreamsAreBoundedPerReadSoASlowSteadyBodyCompletes) {
  // Two seconds in all, twice the time-out, in reads a tenth of it apart.
  serve_paced(service_, "/steady.zip", 20, 1024, 100ms);
  // The body takes twice this long as a whole, yet a gap between two pieces is a tenth of it.
  const Client client = client_with_timeout(1000ms);
  const std::string steady = service_.base_url() + "/steady.zip";
  test_support::TempDir dir;

  auto downloaded = client.download(steady, dir.path() / "steady.zip", {});
  ASSERT_TRUE(downloaded) << downloaded.error();
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "steady.zip"), 20u * 1024);
  std::size_t streamed = 0;
  // Adds up the sizes instead of keeping the bytes, then returns true to go on.
  auto head = client.stream(qm::http::Request::get(steady), {1000ms, {}}, {},
                            [&](std::string_view piece) { return streamed += piece.size(), true; });
  ASSERT_TRUE(head) << head.error();
  EXPECT_EQ(streamed, 20u * 1024);
  // A body read at once keeps its bound on the whole.
  EXPECT_EQ(client.get(steady).error(), "request or response body error for url (" + steady + ")");
}

TEST_F(HttpClientTest, GivesUpOnABodyThatDripsBelowTheFloorExceptALiveStream) {
  // A byte every tenth of a second: never silent for long, never a read over its time-out, and
  // two minutes for the whole unless the client gives up.
  serve_paced(service_, "/drip.zip", 1200, 1, 100ms);
  serve_paced(service_, "/events", 20, 1, 100ms);
  // The floor asks for 1024 bytes in each half second. The drip brings about five in that time, so
  // the client gives up early in the transfer, though each single read is quick enough.
  const Client client = client_with([](qm::http::ClientSettings& settings) {
    settings.download_floor = {1024, 500ms};
  });
  const std::string drip = service_.base_url() + "/drip.zip";
  const std::string timed_out = "request or response body error for url (" + drip + ")";
  test_support::TempDir dir;

  EXPECT_EQ(client.download(drip, dir.path() / "drip.zip", {}).error(), timed_out);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no partial file left";
  // A stream with the default options is held to the floor as well; it has to be marked as live to
  // be let off.
  EXPECT_EQ(client.stream(qm::http::Request::get(drip), {}, {}, {}).error(), timed_out);

  // A live stream, such as one of events, may be slow for as long as it likes. It also has no
  // limit on its length here.
  qm::http::StreamOptions live;
  live.max_body_bytes = std::nullopt;
  live.live = true;
  std::string events;
  auto head = client.stream(qm::http::Request::get(service_.base_url() + "/events"), live, {},
                            [&](std::string_view piece) { return events.append(piece), true; });
  ASSERT_TRUE(head) << head.error();
  EXPECT_EQ(events.size(), 20u) << "quiet between events for longer than the floor's window, and kept";
}

// Three transfers are caught at different points, two waiting for a head and one in the middle of
// a body, and one signal must end them all with the same text.
TEST_F(HttpClientTest, EveryTransferEndsOnceTheAppStopsAndNoneStartsAfter) {
  std::promise<void> body_started;
  std::promise<void> finished;
  std::shared_future<void> test_done = finished.get_future().share();
  service_.server().Get("/falls-silent.zip", [&body_started, test_done](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("application/zip",
                                   [&body_started, test_done](size_t offset, httplib::DataSink& sink) {
                                     // Runs once for the one request made, which matters because a
                                     // promise can be fulfilled a single time. After the first
                                     // piece the handler waits for the end of the test.
                                     if (offset == 0) {
                                       sink.write("start", 5);
                                       body_started.set_value();
                                       return true;
                                     }
                                     test_done.wait();
                                     return false;
                                   });
  });
  // The silent body ends with the test, whichever way it ends.
  const std::unique_ptr<std::promise<void>, void (*)(std::promise<void>*)> release(
      &finished, [](std::promise<void>* done) { done->set_value(); });
  // Accepts connections and leaves them without an answer, which is what the get and the stream
  // below wait on.
  fake_service::StalledService stalled;
  qm::StopSignal stop;
  // Uses a signal of its own, since raising the app's would also stop the clients of later tests.
  const Client client = client_with([&stop](qm::http::ClientSettings& settings) { settings.stop = &stop; });
  const std::string hung = stalled.base_url() + "/v1/toolkit";
  const std::string silent = service_.base_url() + "/falls-silent.zip";
  test_support::TempDir dir;

  // Each call blocks until its transfer ends, so all three run on threads of their own while this
  // one raises the signal.
  auto waiting = std::async(std::launch::async, [&] { return client.get(hung); });
  auto streaming =
      std::async(std::launch::async, [&] { return client.stream(qm::http::Request::get(hung), {}, {}, {}); });
  auto downloading =
      std::async(std::launch::async, [&] { return client.download(silent, dir.path() / "payload.zip", {}); });
  // The signal may be raised only when all three are under way: two connections have been accepted
  // and the download has begun to receive. Raised sooner, it would test a refusal to start
  // instead.
  ASSERT_TRUE(stalled.wait_for_connections(2));
  body_started.get_future().wait();
  stop.raise();

  const auto stopped = [](const std::string& url) {
    return "request stopped because Quillmarrow is closing for url (" + url + ")";
  };
  EXPECT_EQ(waiting.get().error(), stopped(hung));
  EXPECT_EQ(streaming.get().error(), stopped(hung));
  EXPECT_EQ(downloading.get().error(), stopped(silent));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no partial file left";
  // One asked for after the stop never connects.
  EXPECT_EQ(client.get(hung).error(), stopped(hung));
  // Still the two from before: the last request was turned away before it opened a connection.
  EXPECT_EQ(stalled.accepted(), 2);
}

// The idle limit covers silence and is much shorter than the overall time-out, so a dead server is
// noticed in 300 ms instead of 45 seconds.
TEST_F(HttpClientTest, NoticesAServerThatFallsSilentLongBeforeTheTimeOut) {
  std::promise<void> finished;
  std::shared_future<void> test_done = finished.get_future().share();
  service_.server().Get("/falls-silent", [test_done](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("text/plain", [test_done](size_t offset, httplib::DataSink& sink) {
      if (offset > 0) {
        test_done.wait();  // silent until the client has given up
        return false;
      }
      sink.write("start", 5);
      return true;
    });
  });
  fake_service::StalledService stalled;
  const Client client = client_with([](qm::http::ClientSettings& settings) { settings.idle_timeout = 300ms; });
  // Makes sure the overall time-out is still the long one, so that the errors below can come from
  // the idle limit alone.
  ASSERT_EQ(client.settings().timeout, 45s);

  const std::string hung = stalled.base_url() + "/v1/toolkit";
  // Silence before the head counts as a failure to send, and the three ways to ask all report it
  // alike.
  EXPECT_EQ(client.get(hung).error(), "error sending request for url (" + hung + ")");
  EXPECT_EQ(client.stream(qm::http::Request::get(hung), {}, {}, {}).error(),
            "error sending request for url (" + hung + ")");
  test_support::TempDir dir;
  EXPECT_EQ(client.download(hung, dir.path() / "payload.zip", {}).error(),
            "error sending request for url (" + hung + ")");
  // One connection for each of the three calls, so none of them tried again by itself.
  EXPECT_EQ(stalled.accepted(), 3);

  const std::string silent = service_.base_url() + "/falls-silent";
  // This server did send a head and a first piece, so the same silence is now a failure of the
  // body.
  EXPECT_EQ(client.get(silent).error(), "request or response body error for url (" + silent + ")");
  // Lets the handler return. Without this its thread would wait for ever and the service could not
  // end.
  finished.set_value();
}

// A limit has to hold whether the server announces the length or not. An announced body can be
// refused at its head; a chunked one has to be counted as it comes in.
TEST_F(HttpClientTest, HoldsEveryBodyToItsLimit) {
  const auto serve = [this](const std::string& path, std::size_t size, bool announce) {
    service_.server().Get(path, [size, announce](const httplib::Request&, httplib::Response& r) {
      if (announce) return r.set_content(std::string(size, 'b'), "application/octet-stream");
      // Without an announced length the 1001 bytes go out as 300, 300, 300 and 101, so the limit
      // is crossed in the last piece.
      r.set_chunked_content_provider("application/octet-stream", [size](size_t offset, httplib::DataSink& sink) {
        if (offset >= size) return sink.done(), true;
        const std::string piece(std::min<std::size_t>(size - offset, 300), 'b');
        return sink.write(piece.data(), piece.size());
      });
    });
  };
  // Exactly the limit is allowed and one byte more is not.
  serve("/exact", 1000, true);
  serve("/announced", 1001, true);
  serve("/chunked", 1001, false);
  // The two settings cover get and download. A stream takes its limit from its own options, as
  // below.
  const Client client = client_with([](qm::http::ClientSettings& settings) {
    settings.kMaxDocumentBytes = 1000;
    settings.kMaxDownloadBytes = 1000;
  });
  const auto too_large = [](const std::string& url, const char* limit) {
    return "response body larger than " + std::string(limit) + " for url (" + url + ")";
  };
  const std::string base = service_.base_url();

  auto exact = client.get(base + "/exact");
  ASSERT_TRUE(exact) << exact.error();
  EXPECT_EQ(exact->body.size(), 1000u);
  test_support::TempDir dir;
  for (const char* path : {"/announced", "/chunked"}) {
    EXPECT_EQ(client.get(base + path).error(), too_large(base + path, "1000 bytes")) << path;
    EXPECT_EQ(client.download(base + path, dir.path() / "payload.zip", {}).error(),
              too_large(base + path, "1000 bytes"))
        << path;
    qm::http::StreamOptions bounded;
    bounded.max_body_bytes = 1000;
    EXPECT_EQ(client.stream(qm::http::Request::get(base + path), bounded, {}, {}).error(),
              too_large(base + path, "1000 bytes"))
        << path;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no payload, no temporary file

  std::size_t streamed = 0;
  // Without a limit the same 1001 bytes that were refused above come through whole.
  qm::http::StreamOptions unbounded;
  unbounded.max_body_bytes = std::nullopt;
  ASSERT_TRUE(client.stream(qm::http::Request::get(base + "/chunked"), unbounded, {},
                            [&](std::string_view piece) { return streamed += piece.size(), true; }));
  EXPECT_EQ(streamed, 1001u);

  // The standard limits: a document of more than 64 MiB is refused on its announced length.
  service_.server().Get("/huge", [](const httplib::Request&, httplib::Response& r) {
    // One byte over 64 MiB, or 67,108,865 bytes. The pieces are made as they are asked for, so the
    // body is never held in memory here.
    r.set_content_provider((std::size_t{64} << 20) + 1, "application/json",
                           [](size_t, size_t length, httplib::DataSink& sink) {
                             const std::string piece(std::min<std::size_t>(length, 65536), ' ');
                             return sink.write(piece.data(), piece.size());
                           });
  });
  // A limit of whole mebibytes is written as such, while the 1000 above was given in bytes.
  EXPECT_EQ(qm::http::build_http_client()->get(base + "/huge").error(), too_large(base + "/huge", "64 MiB"));
}

}  // namespace
