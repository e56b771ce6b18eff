// The sign-in listener against real loopback connections: what ends the wait, what the browser
// is answered, and what is only a probe.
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

int connect_to(int port) {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  EXPECT_EQ(connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return socket_fd;
}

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
  send(socket_fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer = read_to_end(socket_fd);
  close(socket_fd);
  return answer;
}

std::string get(const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test-browser\r\n\r\n";
}

struct Wait {
  qm::auth::LoopbackListener listener;
  std::atomic<bool> cancel{false};
  std::future<CallbackWait> outcome;

  explicit Wait(qm::auth::SignInLimits limits = {.wait = 20s, .poll_interval = 100ms, .connection_read = 2s}) {
    EXPECT_EQ(listener.open(), std::nullopt);
    outcome = std::async(std::launch::async,
                         [this, limits] { return qm::auth::await_auth_callback(listener, cancel, limits); });
  }
  CallbackWait result() {
    EXPECT_EQ(outcome.wait_for(10s), std::future_status::ready);
    return outcome.get();
  }
  bool still_waiting() { return outcome.wait_for(300ms) == std::future_status::timeout; }
};

struct CodeCase {
  const char* target;
  const char* code;
};

TEST(CallbackWait, BrowserReturnGivesTheDecodedFirstCode) {
  const CodeCase cases[] = {
      {"/auth/callback?code=abc&state=x", "abc"},
      {"/auth/callback?state=x&code=a%2Bb", "a+b"},
      {"/auth/callback?code=a+b", "a b"},
      {"/auth/callback?code=first&code=second", "first"},
      {"/auth/callback?code=&state=x", ""},
      {"/auth/callback?code", ""},
      {"/auth/callback?code=%E2%9C%93%FF", "\xE2\x9C\x93\xEF\xBF\xBD"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.target);
    Wait wait;
    const std::string answer = send_request(wait.listener.port(), get(c.target));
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
Answer split_answer(const std::string& answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  if (end == std::string::npos) return {answer, ""};
  return {answer.substr(0, end + 2), answer.substr(end + 4)};
}

TEST(CallbackWait, AnswerPageIsCompleteAndCountsBytes) {
  Wait wait;
  const Answer answer = split_answer(send_request(wait.listener.port(), get("/auth/callback?code=abc")));
  wait.result();
  EXPECT_EQ(answer.head, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                             std::to_string(answer.body.size()) + "\r\nConnection: close\r\n");
  // The em dash of the success text is three bytes: a length in characters would cut the page short.
  EXPECT_NE(answer.body.find("this device \xE2\x80\x94 return to the desktop app to finish."), std::string::npos);
  EXPECT_TRUE(answer.body.ends_with("</html>\n"));
  EXPECT_EQ(answer.body.find("{{"), std::string::npos) << "every placeholder is filled";
}

TEST(CallbackWait, CallbackWithoutCodeEndsWithTheFailurePage) {
  Wait wait;
  const Answer answer = split_answer(send_request(wait.listener.port(), get("/auth/callback?error=access_denied")));
  const CallbackWait result = wait.result();
  EXPECT_EQ(result.outcome, CallbackWait::Outcome::failed);
  EXPECT_EQ(result.text, "Discord sign-in did not return a code.");
  EXPECT_NE(answer.body.find("<title>Quillmarrow sign-in failed</title>"), std::string::npos);
  EXPECT_NE(answer.body.find("Click \"Sign in with Discord\" again to retry."), std::string::npos);
  EXPECT_NE(answer.body.find("class=\"dot pulse\""), std::string::npos);
}

TEST(CallbackWait, ProbesAreAnsweredNotFoundAndTheWaitGoesOn) {
  const char* probes[] = {
      "GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
      "GET /?code=stolen HTTP/1.1\r\n\r\n",
      "GET /auth/callbackx?code=stolen HTTP/1.1\r\n\r\n",
      "POST /auth/callback?code=stolen HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
      "HEAD /auth/callback?code=stolen HTTP/1.1\r\n\r\n",
      "SSH-2.0-OpenSSH_9.2\r\n",
      "\x16\x03\x01\x02\x00\x01",
  };
  Wait wait;
  for (const char* probe : probes) {
    SCOPED_TRACE(probe);
    EXPECT_TRUE(send_request(wait.listener.port(), probe).starts_with("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_TRUE(wait.still_waiting());
  }
  send_request(wait.listener.port(), get("/auth/callback?code=real"));
  const CallbackWait result = wait.result();
  EXPECT_EQ(result.outcome, CallbackWait::Outcome::code);
  EXPECT_EQ(result.text, "real");
}

TEST(CallbackWait, SilentOrClosedConnectionsAreDroppedAfterTheReadLimit) {
  Wait wait({.wait = 20s, .poll_interval = 100ms, .connection_read = 300ms});
  const int closed = connect_to(wait.listener.port());
  close(closed);
  const int silent = connect_to(wait.listener.port());
  EXPECT_EQ(read_to_end(silent), "") << "the listener closes a silent connection without answering";
  close(silent);
  EXPECT_TRUE(wait.still_waiting());
  send_request(wait.listener.port(), get("/auth/callback?code=after-silence"));
  EXPECT_EQ(wait.result().text, "after-silence");
}

TEST(CallbackWait, CancelEndsTheWaitAtTheNextPoll) {
  Wait wait;
  EXPECT_TRUE(wait.still_waiting());
  wait.cancel = true;
  ASSERT_EQ(wait.outcome.wait_for(1s), std::future_status::ready) << "a cancel is seen within a poll or two";
  const CallbackWait result = wait.outcome.get();
  EXPECT_EQ(result.outcome, CallbackWait::Outcome::failed);
  EXPECT_EQ(result.text, "Sign-in cancelled.");
}

TEST(CallbackWait, LimitEndsTheWaitAsATimeOut) {
  Wait wait({.wait = 400ms, .poll_interval = 50ms, .connection_read = 2s});
  // A silent connection near the limit holds the wait only as long as the time left.
  std::this_thread::sleep_for(200ms);
  const int silent = connect_to(wait.listener.port());
  EXPECT_EQ(wait.result().outcome, CallbackWait::Outcome::timed_out);
  close(silent);
}

TEST(CallbackWait, EachListenerGetsItsOwnSystemChosenPort) {
  qm::auth::LoopbackListener first;
  qm::auth::LoopbackListener second;
  ASSERT_EQ(first.open(), std::nullopt);
  ASSERT_EQ(second.open(), std::nullopt);
  EXPECT_GT(first.port(), 0);
  EXPECT_NE(first.port(), second.port());
}

}  // namespace
