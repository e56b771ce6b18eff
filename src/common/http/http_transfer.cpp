/*
 * Runs one HTTP exchange through libcurl and reports how it ended. `transfer` sets up an easy
 * handle and `perform` drives it, while libcurl calls back into `on_header_line`, `on_body_data`
 * and `on_progress`. The three callbacks share one `TransferState` on `transfer`'s stack: they
 * collect the head, pass body chunks on, watch the clocks and limits, and flag the reason before
 * they end the transfer. `transfer` turns those flags and libcurl's result into an outcome, so a
 * flag has to be set before a callback returns its failing value.
 */
#include "common/http/http_transfer.hpp"

#include "common/text/text.hpp"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace qm::http {
namespace {

using Clock = std::chrono::steady_clock;
// The longest libcurl waits on the sockets before the progress check runs again: the time-outs,
// `keep_going` and the stop are each noticed this soon (libcurl's own loop waits a second).
constexpr int kCheckIntervalMs = 100;

// Global libcurl set-up has to finish before the first handle is made; `call_once` makes
// concurrent first callers wait for it.
void initialise_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool is_redirect_status(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The pointers refer to `transfer`'s arguments, which outlive the libcurl calls. The callbacks run
// on the thread inside `perform`, so nothing here is locked. The flags are needed because
// libcurl's result code does not say why a callback gave up.
struct TransferState {
  const TransferLimits* limits = nullptr;
  const OnHead* on_head = nullptr;
  const OnChunk* on_chunk = nullptr;
  TransferOutcome outcome;
  bool head_complete = false;
  bool redirecting = false;
  bool timed_out = false;
  bool stopped = false;
  bool aborted = false;
  bool too_large = false;
  Clock::time_point body_deadline;
  // Time of the last header line, body data or upload progress; `on_progress` measures silence
  // from here.
  Clock::time_point last_activity = Clock::now();
  curl_off_t uploaded = 0;
  std::uint64_t body_bytes = 0;
  // Where the floor's current window began, and the body bytes by then.
  Clock::time_point floor_window_start;
  std::uint64_t floor_window_bytes = 0;

  void extend_body_deadline() { body_deadline = Clock::now() + limits->body_timeout; }
  // False once a whole window of the body has brought in less than the floor; each window that
  // meets it starts the next.
  bool meets_floor(Clock::time_point now) {
    // With a floor of 1000 bytes per 10 s window and 4000 bytes at the window's start, 4900 bytes
    // ten seconds later is 900 gained, so the check fails. At 5200 it passes, and the next window
    // starts from 5200.
    if (!limits->floor || now - floor_window_start < limits->floor->window) return true;
    if (body_bytes - floor_window_bytes < limits->floor->bytes) return false;
    floor_window_start = now;
    floor_window_bytes = body_bytes;
    return true;
  }
  // A body of exactly the limit passes; without a limit nothing is beyond it.
  bool beyond_limit(std::uint64_t bytes) const { return limits->max_body_bytes && bytes > *limits->max_body_bytes; }
};

// Nothing for a missing, empty or not wholly numeric length ("12, 12"); the count kept in
// `on_body_data` then enforces the limit alone. A number too big for the type comes back from
// `strtoull` as the largest value, so it still exceeds a smaller limit.
std::optional<std::uint64_t> announced_length(const ResponseHead& head) {
  const auto text = head.header("content-length");
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text->c_str(), &end, 10);
  if (!end || *end != '\0') return std::nullopt;
  return value;
}

// libcurl passes one complete header line per call and treats a return value other than the line's
// length as an error that ends the transfer.
size_t on_header_line(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<TransferState*>(user);
  const size_t length = size * count;
  state.last_activity = Clock::now();
  std::string_view line(data, length);
  while (line.ends_with('\n') || line.ends_with('\r')) line.remove_suffix(1);

  if (line.starts_with("HTTP/")) {  // a new answer (after "100 Continue" or on each hop)
    state.outcome.head.headers.clear();
    const size_t space = line.find(' ');
    // Takes the three characters after the first space, so "HTTP/1.1 404 Not Found" and "HTTP/2
    // 404" both give 404. A status line without a space gives 0.
    state.outcome.head.status =
        space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
    return length;
  }
  if (!line.empty()) {
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos)
      state.outcome.head.headers.push_back(
          {std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
    return length;
  }
  // The blank line that ends a head.
  const int status = state.outcome.head.status;
  // An interim answer such as 103 is not the head: the head deadline keeps running, and the next
  // status line clears these headers.
  if (status >= 100 && status < 200) return length;
  state.head_complete = true;
  // The body's clock and its first throughput window start here, so a slow head costs the body
  // none of its time.
  state.extend_body_deadline();
  state.floor_window_start = Clock::now();
  state.floor_window_bytes = state.body_bytes;
  state.redirecting = is_redirect_status(status) && state.outcome.head.header("location").has_value();
  // Checked before `on_head`, so the caller is not handed the head of an answer already known to
  // be too large. Redirect answers are held to the limit too.
  if (const auto length = announced_length(state.outcome.head); length && state.beyond_limit(*length)) {
    state.too_large = true;
    return 0;
  }
  if (!state.redirecting && *state.on_head && !(*state.on_head)(state.outcome.head)) {
    state.stopped = true;
    return 0;  // ends the transfer
  }
  return length;
}

// Body bytes count towards the limit even when a redirect's body is being dropped.
size_t on_body_data(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<TransferState*>(user);
  const size_t length = size * count;
  state.last_activity = Clock::now();
  // With `per_read` the time-out restarts at each arrival; otherwise the deadline set at the head
  // covers the whole body.
  if (state.limits->per_read) state.extend_body_deadline();
  state.body_bytes += length;
  // Tested before the chunk is handed on: the chunk that crosses the limit is withheld, though
  // earlier ones have already reached `on_chunk`.
  if (state.beyond_limit(state.body_bytes)) {
    state.too_large = true;
    return CURL_WRITEFUNC_ERROR;
  }
  if (state.redirecting || !*state.on_chunk) return length;
  if (!(*state.on_chunk)(std::string_view(data, length))) {
    state.stopped = true;
    return CURL_WRITEFUNC_ERROR;
  }
  return length;
}

// A non-zero return makes libcurl abort. The download counters go unnamed because the header and
// body callbacks already note incoming activity.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  auto& state = *static_cast<TransferState*>(user);
  // Asked first, so a raised stop is reported as `aborted` even if a deadline has passed as well.
  if (state.limits->stop && state.limits->stop->raised()) {
    state.aborted = true;
    return 1;
  }
  if (state.limits->keep_going && !state.limits->keep_going()) {
    state.stopped = true;
    return 1;
  }
  const auto now = Clock::now();
  if (uploaded > state.uploaded) {  // a request body going out is not silence either
    state.uploaded = uploaded;
    state.last_activity = now;
  }
  // A live stream may fall silent once its head is in; `body_deadline` and any floor still apply
  // to it.
  const bool idle_counts = !state.head_complete || !state.limits->live;
  if (now > (state.head_complete ? state.body_deadline : state.limits->head_deadline) ||
      (idle_counts && now - state.last_activity > state.limits->idle_timeout) ||
      (state.head_complete && !state.meets_floor(now))) {
    state.timed_out = true;
    return 1;
  }
  return 0;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Runs the transfer to its end, as curl_easy_perform does, but waking at least every
// kCheckIntervalMs to run the progress check.
CURLcode perform(CURL* handle) {
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  // Starts at 1 so that the first pass runs; `curl_multi_perform` then stores the number of
  // unfinished transfers.
  for (int running = 1; running > 0;) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    // Returns early on socket activity; the interval only bounds the wait, and the next
    // `curl_multi_perform` runs `on_progress`.
    if (running > 0 && curl_multi_poll(multi.get(), nullptr, 0, kCheckIntervalMs, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  // The transfer's own result arrives as a message, since `curl_multi_perform` reports just the
  // multi handle's health. It must be read before the handle is removed, which invalidates the
  // message.
  int left = 0;
  while (const CURLMsg* message = curl_multi_info_read(multi.get(), &left))
    if (message->msg == CURLMSG_DONE && message->easy_handle == handle) result = message->data.result;
  curl_multi_remove_handle(multi.get(), handle);
  return result;
}

}  // namespace

TransferOutcome transfer(const Request& request, const Headers& headers, const TransferLimits& limits,
                         const OnHead& on_head, const OnChunk& on_chunk) {
  initialise_curl_once();
  // Declared before the easy handle and so destroyed after it: libcurl's pointers to it stay valid
  // through clean-up.
  TransferState state;
  state.limits = &limits;
  state.on_head = &on_head;
  state.on_chunk = &on_chunk;
  state.outcome.head.url = request.url;
  if (limits.stop && limits.stop->raised()) {
    state.outcome.state = TransferOutcome::State::aborted;
    return state.outcome;
  }

  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    state.outcome.state = TransferOutcome::State::failed_before_head;
    return state.outcome;
  }
  std::unique_ptr<curl_slist, ListDeleter> list;
  // `curl_slist_append` returns the list's head, usually the pointer already held. Releasing first
  // keeps `reset` from freeing the list it is about to own; on a null result the old list stays as
  // it was.
  const auto append = [&list](const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown) {
      (void)list.release();
      list.reset(grown);
    }
  };
  for (const auto& header : headers) append(header.name + ": " + header.value);
  append("Expect:");  // no "100-continue" round trip before a body

  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for time-outs, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list.get());
  if (request.method == "GET") {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  } else {
    // Setting post fields makes libcurl send a body, and the custom method replaces the "POST" it
    // would write. The explicit size lets the body hold zero bytes. The data is not copied, so
    // `request.body` must stay unchanged until `perform` returns.
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
  }
  const auto until_head = std::chrono::duration_cast<std::chrono::milliseconds>(limits.head_deadline - Clock::now());
  // At least 1, because 0 would select libcurl's own default: a deadline passed 40 ms ago gives 1,
  // not -40.
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<long long>(1, until_head.count())));
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header_line);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body_data);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &state);
  // libcurl leaves the progress callback off by default; without this line no time-out or stop in
  // `on_progress` would take effect.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &state);

  const CURLcode code = perform(handle);
  // The flags come before `code`, because ending from a callback also yields an error code. A
  // time-out has no state of its own: it falls through to one of the two failed states, depending
  // on whether the head had arrived.
  if (state.aborted) {
    state.outcome.state = TransferOutcome::State::aborted;
  } else if (state.too_large) {
    state.outcome.state = TransferOutcome::State::too_large;
  } else if (state.stopped && !state.timed_out) {
    state.outcome.state = TransferOutcome::State::stopped;
  } else if (code != CURLE_OK) {
    state.outcome.state =
        state.head_complete ? TransferOutcome::State::failed_in_body : TransferOutcome::State::failed_before_head;
  } else if (!state.head_complete) {
    state.outcome.state = TransferOutcome::State::failed_before_head;
  }
  state.outcome.redirected = state.redirecting;
  return state.outcome;
}

}  // namespace qm::http
