// The sign-in listener against real loopback connections: what ends the wait, what the browser
// is answered, and what is only a probe or a forgery.
#include "auth/auth_callback.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using qm::auth::CallbackWait;

// The port comes in host byte order, as listener.port() gives it, and htons turns it round for the
// socket address. The caller owns the returned descriptor and must close it.
int connect_to(int port) {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  EXPECT_EQ(connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return socket_fd;
}

// Collects bytes until recv returns 0, when the listener has closed its side, or -1 on an error.
// It has no time limit of its own, so it returns only because the listener ends each connection,
// and a connection that is never closed would block the test here.
std::string read_to_end(int socket_fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t received;
  while ((received = recv(socket_fd, buffer, sizeof buffer, 0)) > 0) bytes.append(buffer, received);
  return bytes;
}

// Sends one request as a browser would and reads the whole answer.
std::string send_request(int port, const std::string& request) {
  const int socket_fd = connect_to(port);
  // The listener may already have closed the connection. MSG_NOSIGNAL turns the resulting SIGPIPE,
  // which would end the whole test program, into an ordinary error return.
  send(socket_fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer = read_to_end(socket_fd);
  close(socket_fd);
  return answer;
}

// One running wait with all that it uses. The task works on listener, address and cancel by
// reference, so outcome must stay the last member: it is destroyed first, and the future of a
// std::async task blocks in its destructor until the task has ended. Moved further up, it would
// let the task outlive the members it reads.
struct Wait {
  qm::auth::LoopbackListener listener;
  qm::auth::CallbackAddress address;
  std::atomic<bool> cancel{false};
  std::future<CallbackWait> outcome;

  // The listener has to be open before the address is made, because the port is part of the
  // address. The limits are copied into the task, since the parameter is gone once the constructor
  // returns.
  explicit Wait(qm::auth::SignInLimits limits = {.wait = 20s, .poll_interval = 100ms, .connection_read = 2s}) {
    EXPECT_EQ(listener.open(), std::nullopt);
    address = qm::auth::new_callback_address(listener.port());
    // std::launch::async is needed: a deferred task would not start until somebody asked for its
    // result, and the requests sent meanwhile would find nobody answering.
    outcome = std::async(std::launch::async,
                         [this, limits] { return qm::auth::await_auth_callback(listener, address, cancel, limits); });
  }
  // The browser's return as a browser sends it: this wait's path with `query` and its Host.
  std::string browser_return(const std::string& query) const {
    // The query follows the path directly, so callers bring their own question mark, as in
    // "?code=abc".
    return "GET " + address.path() + query + " HTTP/1.1\r\nHost: " + address.host() +
           "\r\nUser-Agent: test-browser\r\n\r\n";
  }
  std::string send(const std::string& request) const { return send_request(listener.port(), request); }
  CallbackWait result() {
    // The 10 s bound records a wait that hangs as a failure, but get() then still blocks until the
    // task ends. get() also empties the future, so result() can be called once for each Wait.
    EXPECT_EQ(outcome.wait_for(10s), std::future_status::ready);
    return outcome.get();
  }
  // Costs the full 300 ms when the wait goes on, which is three polls at the default interval, and
  // returns at once when it has ended.
  bool still_waiting() { return outcome.wait_for(300ms) == std::future_status::timeout; }
};

struct CodeCase {
  const char* query;
  const char* code;
};

TEST(CallbackWait, BrowserReturnGivesTheDecodedFirstCode) {
  // The query is split before it is decoded: %2B gives a plus sign, while a bare plus gives a
  // blank. An empty or valueless code still counts as a code. In the last case %E2%9C%93 is one
  // valid UTF-8 character and is kept, while the lone %FF is not valid and becomes the replacement
  // character, EF BF BD.
  const CodeCase cases[] = {
      {"?code=abc&state=x", "abc"},
      {"?state=x&code=a%2Bb", "a+b"},
      {"?code=a+b", "a b"},
      {"?code=first&code=second", "first"},
      {"?code=&state=x", ""},
      {"?code", ""},
      {"?code=%E2%9C%93%FF", "\xE2\x9C\x93\xEF\xBF\xBD"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.query);
    // A return with a code ends the wait, so each case needs a listener and a secret of its own.
    Wait wait;
    const std::string answer = wait.send(wait.browser_return(c.query));
    const CallbackWait result = wait.result();
    EXPECT_EQ(result.outcome, CallbackWait::Outcome::code);
    EXPECT_EQ(result.text, c.code);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer.substr(0, 80);
    EXPECT_NE(answer.find("<title>Quillmarrow sign-in complete</title>"), std::string::npos);
  }
}

// The answer's head, split from its body.
struct Answer {
  std::string head;
  std::string body;
};
// The head keeps the line end of its last header, and the blank line belongs to neither part. In
// "A: b\r\n\r\nxyz" the separator is at 4, so the head is the first 6 bytes and the body starts at
// 8. Without a separator everything is head.
Answer split_answer(const std::string& answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  if (end == std::string::npos) return {answer, ""};
  return {answer.substr(0, end + 2), answer.substr(end + 4)};
}

TEST(CallbackWait, AnswerPageIsCompleteAndCountsBytes) {
  Wait wait;
  const Answer answer = split_answer(wait.send(wait.browser_return("?code=abc")));
  wait.result();
  // The whole head is compared, so an added, missing or reordered header fails here too.
  EXPECT_EQ(answer.head, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                             std::to_string(answer.body.size()) + "\r\nConnection: close\r\n");
  // The em dash of the success text is three bytes: a length in characters would cut the page short.
  EXPECT_NE(answer.body.find("this device \xE2\x80\x94 return to the desktop app to finish."), std::string::npos);
  EXPECT_TRUE(answer.body.ends_with("</html>\n"));
  EXPECT_EQ(answer.body.find("{{"), std::string::npos) << "every placeholder is filled";
}

TEST(CallbackWait, CallbackWithoutCodeEndsWithTheFailurePage) {
  Wait wait;
  // An error in place of a code still comes to the right path with the right Host, so it ends the
  // wait as a failure instead of being answered as a probe.
  const Answer answer = split_answer(wait.send(wait.browser_return("?error=access_denied")));
  const CallbackWait result = wait.result();
  EXPECT_EQ(result.outcome, CallbackWait::Outcome::failed);
  EXPECT_EQ(result.text, "Discord sign-in did not return a code.");
  EXPECT_NE(answer.body.find("<title>Quillmarrow sign-in failed</title>"), std::string::npos);
  EXPECT_NE(answer.body.find("Click \"Sign in with Discord\" again to retry."), std::string::npos);
  EXPECT_NE(answer.body.find("class=\"dot pulse\""), std::string::npos);
}

// Anything on the machine can reach the port (a page in the player's browser among them): only the
// return to this attempt's secret path, naming the listener as its one Host, ends the wait.
TEST(CallbackWait, ProbesAndForgedReturnsAreAnsweredNotFoundAndTheWaitGoesOn) {
  Wait wait;
  const std::string path = wait.address.path();
  const std::string host = "\r\nHost: " + wait.address.host() + "\r\n";
  // A well-formed path for the same port that differs from the real one in its secret alone.
  const std::string other_secret = qm::auth::new_callback_address(wait.listener.port()).path();
  const std::string probes[] = {
      "GET /favicon.ico HTTP/1.1" + host + "\r\n",
      "GET /?code=stolen HTTP/1.1" + host + "\r\n",
      "GET /auth/callback?code=forged HTTP/1.1" + host + "\r\n",
      "GET /auth/callback/?code=forged HTTP/1.1" + host + "\r\n",
      "GET " + other_secret + "?code=forged HTTP/1.1" + host + "\r\n",
      "GET " + path + "x?code=forged HTTP/1.1" + host + "\r\n",
      "GET " + path + "/?code=forged HTTP/1.1" + host + "\r\n",
      "GET " + path + "?code=forged HTTP/1.1\r\nHost: evil.example\r\n\r\n",
      "GET " + path + "?code=forged HTTP/1.1\r\nHost: localhost:" + std::to_string(wait.address.port) + "\r\n\r\n",
      "GET " + path + "?code=forged HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
      "GET " + path + "?code=forged HTTP/1.1\r\nUser-Agent: no-host\r\n\r\n",
      "GET " + path + "?code=forged HTTP/1.1" + host + "Host: evil.example\r\n\r\n",
      "GET " + path + "?code=forged HTTP/1.1\r\nX-Forwarded-Host: evil.example\r\n\r\nHost: " + wait.address.host() +
          "\r\n\r\n",
      "POST " + path + "?code=forged HTTP/1.1" + host + "Content-Length: 0\r\n\r\n",
      "HEAD " + path + "?code=forged HTTP/1.1" + host + "\r\n",
      "SSH-2.0-OpenSSH_9.2\r\n",
      "\x16\x03\x01\x02\x00\x01",
  };
  // Both checks are needed, since a 404 alone would not show that the wait survived the probe. The
  // 17 probes spend at least 5.1 s in still_waiting(), so the 20 s limit must stay well above that
  // when more are added.
  for (const std::string& probe : probes) {
    SCOPED_TRACE(probe);
    EXPECT_TRUE(wait.send(probe).starts_with("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_TRUE(wait.still_waiting());
  }
  // The header's name in any case, its value with the blanks around it, as HTTP allows.
  wait.send("GET " + path + "?code=real HTTP/1.1\r\nhOsT: \t" + wait.address.host() + " \r\n\r\n");
  const CallbackWait result = wait.result();
  EXPECT_EQ(result.outcome, CallbackWait::Outcome::code);
  EXPECT_EQ(result.text, "real");
}

TEST(CallbackWait, SilentOrClosedConnectionsAreDroppedAfterTheReadLimit) {
  // The short read limit lets the listener drop the silent connection soon, while the wait itself
  // has 20 s and must outlast both dropped connections.
  Wait wait({.wait = 20s, .poll_interval = 100ms, .connection_read = 300ms});
  const int closed = connect_to(wait.listener.port());
  close(closed);
  const int silent = connect_to(wait.listener.port());
  EXPECT_EQ(read_to_end(silent), "") << "the listener closes a silent connection without answering";
  close(silent);
  EXPECT_TRUE(wait.still_waiting());
  wait.send(wait.browser_return("?code=after-silence"));
  EXPECT_EQ(wait.result().text, "after-silence");
}

TEST(CallbackWait, CancelEndsTheWaitAtTheNextPoll) {
  Wait wait;
  EXPECT_TRUE(wait.still_waiting());
  wait.cancel = true;
  // The outcome is asked directly because result() would allow 10 s. One second is ten polls of
  // 100 ms, far below the 20 s limit, so only the cancel can have ended the wait.
  ASSERT_EQ(wait.outcome.wait_for(1s), std::future_status::ready) << "a cancel is seen within a poll or two";
  const CallbackWait result = wait.outcome.get();
  EXPECT_EQ(result.outcome, CallbackWait::Outcome::failed);
  EXPECT_EQ(result.text, "Sign-in cancelled.");
}

TEST(CallbackWait, LimitEndsTheWaitAsATimeOut) {
  // The read limit is longer than the whole wait on purpose. A connection opened after about 200
  // ms has about 200 ms left, not the 2 s that the read limit alone would give it.
  Wait wait({.wait = 400ms, .poll_interval = 50ms, .connection_read = 2s});
  // A silent connection near the limit holds the wait only as long as the time left.
  std::this_thread::sleep_for(200ms);
  // Stays open until the outcome is in: closed earlier, it would no longer be a silent connection
  // that holds the listener.
  const int silent = connect_to(wait.listener.port());
  EXPECT_EQ(wait.result().outcome, CallbackWait::Outcome::timed_out);
  close(silent);
}

TEST(CallbackWait, EachSignInGetsItsOwnPortAndSecret) {
  qm::auth::LoopbackListener first;
  qm::auth::LoopbackListener second;
  // Both listeners are open at the same time, so the system cannot give the second one the port of
  // the first.
  ASSERT_EQ(first.open(), std::nullopt);
  ASSERT_EQ(second.open(), std::nullopt);
  EXPECT_GT(first.port(), 0);
  EXPECT_NE(first.port(), second.port());

  // Both addresses use the same port, so only the secret can tell them apart.
  const qm::auth::CallbackAddress one = qm::auth::new_callback_address(first.port());
  const qm::auth::CallbackAddress two = qm::auth::new_callback_address(first.port());
  EXPECT_NE(one.secret, two.secret);
  EXPECT_EQ(one.secret.size(), 64u) << "256 bits";
  EXPECT_EQ(one.url(), "http://127.0.0.1:" + std::to_string(first.port()) + "/auth/callback/" + one.secret);
}

}  // namespace
