#pragma once
// The shared HTTP client (libcurl underneath). Every networked feature makes one per operation,
// uses it for that operation's requests and drops it:
//
//   auto client = http::build_http_client();          // User-Agent "Quillmarrow/0.1", 45 s,
//   if (!client) return client.failure();             // the GitHub credential when configured
//
//   // Blocking: status, headers and the whole body, or the client's failure text.
//   auto response = client->get(address);              // or client->send(http::Request::with_body(...))
//   if (!response) return response.failure();         // "error sending request for url (...)"
//   if (auto error = response->status_error()) ...    // "HTTP status client error (404 Not Found) for url (...)"
//
//   // Streaming (large bodies, server-sent events): each piece as it arrives; every wait for
//   // the next piece is bounded by `read_timeout`, and `keep_going` is asked several times a
//   // second while waiting, so a stream can be ended from outside.
//   client->stream(http::Request::get(address), {std::chrono::seconds(45), still_wanted}, on_head, on_chunk);
//
//   // Download to a file: written beside the target and renamed over it when complete, so a
//   // failed download leaves nothing behind; an answer outside 2xx is a failure.
//   client->download(address, target, [](uint64_t received, std::optional<uint64_t> total) {});
//   client->download(address, target, {}, [&](std::string_view piece) { digest.update(piece); }, /*flush=*/false);
//
// Rules every request follows:
// - only http and https; certificates are validated against the system's trust store;
// - redirects are followed (at most 10); a redirect that leaves the request's host and port
//   drops the credential headers (authorization, cookie, proxy-authorization) from then on;
// - the time-out bounds the wait for the response head, and again the reading of the whole body
//   for `send`; a download reads its body as a stream, each read bounded by the time-out, and
//   streams bound each read by `read_timeout`: never the whole transfer, which a slow but steady
//   line could not meet;
// - a download, and a stream that is not live, gives up when its body brings in less than the
//   floor (1 KiB in 30 s), so a server that drips cannot hold it for hours; it fails as a time-out
//   inside the body does;
// - a server that sends nothing for `idle_timeout` (connected or not, before the head or inside
//   the body, a live stream's body excepted) fails the request at once: a stalled server is
//   noticed long before the time-out;
// - once the app stops (common/stop_signal.hpp) every transfer ends within a tenth of a second,
//   and one asked for after that fails at once; the failure says that the app is closing;
// - bodies are bounded (common/input_limits.hpp): `send` holds at most a document's worth,
//   `download` and `stream` a download's worth unless the stream lifts the bound; a longer body,
//   or a head announcing one, fails with "response body larger than {limit}";
// - the GitHub credential ("Bearer {token}") goes only to GitHub's endpoints
//   (common/http/external_endpoints.hpp), never to another host, also not after a redirect;
// - failures are the fixed texts of common/http/http_errors.hpp; nothing is retried or logged.
#include "base/maybe_failure.hpp"
#include "base/result.hpp"
#include "common/input_limits.hpp"
#include "common/stop_signal.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::http {

struct Header {
  std::string name;
  std::string value;
};
using Headers = std::vector<Header>;

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;  // sent after the client's default headers
  std::string body;

  static Request get(std::string url);
  // A request with a body of the given media type ("application/json").
  static Request with_body(std::string method, std::string url, std::string body, std::string content_type);
};

struct ResponseHead {
  int status = 0;
  Headers headers;
  std::string url;  // the address that answered, after redirects, in normal form

  // The first header of that name, compared ignoring ASCII case.
  std::optional<std::string> header(std::string_view name) const;
  bool is_success() const { return status >= 200 && status <= 299; }
  // The status failure text for 400 to 599, else nothing.
  MaybeFailure status_error() const;
};

struct Response : ResponseHead {
  std::string body;
};

struct StreamOptions {
  std::chrono::milliseconds read_timeout{std::chrono::seconds(45)};
  std::function<bool()> keep_going;  // false ends the stream without a failure; empty: always true
  // The most body bytes taken in; none only for a live stream its reader bounds piece by piece.
  std::optional<std::uint64_t> max_body_bytes = limits::kMaxDownloadBytes;
  // A live stream (server-sent events) may stay quiet between its events: past its head neither
  // the idle time-out nor the download floor applies, only `read_timeout`.
  bool live = false;
};

// The least a download must bring in: less than `bytes` in a `window` of its body (counted window
// after window from the head on) ends it.
struct ThroughputFloor {
  std::uint64_t bytes = 1024;
  std::chrono::milliseconds window{std::chrono::seconds(30)};
};

// Called once with the head of the final answer; false ends the request there, without a failure.
using OnHead = std::function<bool(const ResponseHead&)>;
// Called with each piece of the body; false ends the stream there, without a failure.
using OnChunk = std::function<bool(std::string_view)>;
// Bytes written so far and the whole length when the answer announced it.
using OnProgress = std::function<void(std::uint64_t received, std::optional<std::uint64_t> total)>;
// Each piece of a download's body as it is written (to hash it on the way, for example).
using OnPiece = std::function<void(std::string_view)>;

struct ClientSettings {
  Headers default_headers;
  std::chrono::milliseconds timeout{std::chrono::seconds(45)};
  // No byte from the server for this long ends the request (a live stream past its head excepted).
  std::chrono::milliseconds idle_timeout{std::chrono::seconds(15)};
  std::uint64_t kMaxDocumentBytes = limits::kMaxDocumentBytes;  // `send`
  std::uint64_t kMaxDownloadBytes = limits::kMaxDownloadBytes;  // `download`
  // `download` and the streams that are not live.
  ThroughputFloor download_floor;
  // Sent as "authorization" to GitHub's endpoints only.
  std::optional<std::string> github_authorization;
  // Ends every transfer once raised: the app's own stop, or a test's.
  const StopSignal* stop = &app_stop();
};

class Client {
 public:
  explicit Client(ClientSettings settings) : settings_(std::move(settings)) {}

  Result<Response> send(const Request& request) const;
  Result<Response> get(std::string_view url) const;
  // The head of the answer once its body ended or a callback stopped it.
  Result<ResponseHead> stream(const Request& request, const StreamOptions& options, const OnHead& on_head,
                              const OnChunk& on_chunk) const;
  // `flush` false: a scratch file, renamed into place without waiting for the disk.
  Result<ResponseHead> download(std::string_view url, const std::filesystem::path& target,
                                const OnProgress& on_progress, const OnPiece& on_piece = {}, bool flush = true) const;

  const ClientSettings& settings() const { return settings_; }

 private:
  ClientSettings settings_;
};

inline constexpr std::string_view kUserAgent = "Quillmarrow/0.1";

// "Bearer {token}" from QUILLMARROW_GITHUB_TOKEN, trimmed; nothing when unset, not UTF-8, blank,
// or holding a control character other than tab. Read anew on every call and never kept.
std::optional<std::string> github_authorization_from_env();

// The standard client: user agent, 45-second time-out, the GitHub credential when configured.
Result<Client> build_http_client();

// A client with other default headers (the session cookie) and the standard user agent and
// time-out, without the GitHub credential.
Result<Client> make_http_client(Headers extra_default_headers);

}  // namespace qm::http
