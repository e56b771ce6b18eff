/*
 * Runs the sign-in wait on the calling thread: poll the listener, read one request, answer it,
 * then finish or poll again. Connections are served one at a time, and each pass checks the single
 * deadline counted from the start. The listener must already be open.
 */
#include "auth/auth_callback.hpp"

#include "auth/callback_request.hpp"
#include "auth/sign_in_page.hpp"

#include <algorithm>
#include <thread>

namespace qm::auth {

namespace {

using Clock = std::chrono::steady_clock;

std::string http_answer(std::string_view status_line, std::string_view content_type, std::string_view body) {
  std::string answer;
  answer.append(status_line).append("\r\n");
  answer.append("Content-Type: ").append(content_type).append("\r\n");
  // The header counts bytes, which is what size() gives for a UTF-8 body.
  answer.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
  answer.append("Connection: close\r\n\r\n");
  answer.append(body);
  return answer;
}

CallbackWait failed(std::string text) { return {CallbackWait::Outcome::failed, std::move(text)}; }

}  // namespace

CallbackWait await_auth_callback(LoopbackListener& listener, const CallbackAddress& address,
                                 const std::atomic<bool>& cancel_flag, const SignInLimits& limits) {
  const Clock::time_point start = Clock::now();
  const auto time_left = [&] {
    return std::chrono::duration_cast<std::chrono::microseconds>(limits.wait - (Clock::now() - start));
  };
  while (true) {
    // A default CallbackWait already means timed_out with no text. The deadline is checked first,
    // so it wins over a cancel that comes at the same moment.
    if (time_left().count() <= 0) return {};
    // Relaxed order is enough because the flag guards no other data. It is looked at once per
    // pass, so a sleep or a read under way finishes first.
    if (cancel_flag.load(std::memory_order_relaxed)) return failed("Sign-in cancelled.");

    // Declared inside the loop so that its destructor closes the connection at the end of each
    // pass, on continue as well.
    LoopbackListener::Accepted accepted = listener.accept_pending();
    if (accepted.error) return failed(*accepted.error);
    if (!accepted.connection) {
      std::this_thread::sleep_for(limits.poll_interval);
      continue;
    }

    LoopbackConnection& connection = *accepted.connection;
    const std::chrono::microseconds left = time_left();
    if (left.count() <= 0) return {};
    // A silent peer may hold up the loop only this long: with 500 ms left and a 2,000 ms read
    // limit, the read gets 500 ms.
    const std::chrono::microseconds limit = std::min<std::chrono::microseconds>(left, limits.connection_read);
    LoopbackConnection::Read read = connection.read_once(limits.read_bytes, limit);
    if (read.error) return failed(*read.error);
    if (read.bytes.empty()) continue;  // silent or closed: drop it and wait for the next one

    const CallbackRequest request = read_callback_request(read.bytes, address);
    if (!request.is_callback) {
      // Not the browser's return: a 404 that nobody may read must not end the sign-in, and a
      // forged return gets nothing to trade.
      (void)connection.write_all(http_answer("HTTP/1.1 404 Not Found", "text/plain; charset=utf-8", "Not Found"),
                                 limit);
      continue;
    }
    const bool code_found = request.code.has_value();
    const std::string answer = http_answer("HTTP/1.1 200 OK", "text/html; charset=utf-8", sign_in_page(code_found));
    // Here, unlike with the 404, a failed write ends the sign-in, even when a code has arrived.
    if (auto error = connection.write_all(answer, limit)) return failed(*error);
    if (!code_found) return failed("Discord sign-in did not return a code.");
    return {CallbackWait::Outcome::code, *request.code};
  }
}

}  // namespace qm::auth
