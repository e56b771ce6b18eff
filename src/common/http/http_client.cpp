/*
 * Sends HTTP requests and turns the outcome into a head, a body or a failure text. Whole-body,
 * streamed and downloaded requests differ in their limits and callbacks, but all pass through
 * `run`, which sends one hop at a time and follows redirects itself, so it can decide at each hop
 * which headers go along. A callback that returns false ends the transfer without a failure, so a
 * caller that stops for a reason must keep that reason itself, as the download does.
 */
#include "common/http/http_client.hpp"

#include "common/environment.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/http/external_endpoints.hpp"
#include "common/http/http_errors.hpp"
#include "common/http/http_transfer.hpp"
#include "common/http/url.hpp"
#include "common/text/text.hpp"

namespace qm::http {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMaxRedirects = 10;

bool is_credential_header(std::string_view name) {
  const std::string lowered = ascii_lower(name);
  return lowered == "authorization" || lowered == "cookie" || lowered == "proxy-authorization";
}

bool is_body_header(std::string_view name) {
  const std::string lowered = ascii_lower(name);
  return lowered == "content-type" || lowered == "content-length";
}

// What stays the same for all hops of one request. The head deadline in the limits is a fixed
// point in time, so a chain of redirects shares one time-out for its heads instead of getting a
// new one per hop.
struct Exchange {
  TransferLimits limits;
  OnHead on_head;
  OnChunk on_chunk;
};

// The whole body within the time-out, no silence beyond the idle time-out, at most `max_body_bytes`.
TransferLimits whole_body_limits(const ClientSettings& settings, std::uint64_t max_body_bytes) {
  return {.head_deadline = Clock::now() + settings.timeout,
          .body_timeout = settings.timeout,
          .per_read = false,
          .keep_going = {},
          .idle_timeout = settings.idle_timeout,
          .max_body_bytes = max_body_bytes,
          .live = false,
          .floor = std::nullopt,
          .stop = settings.stop};
}

// Each read within `read_timeout`, however long the whole takes; a download also keeps to the floor.
TransferLimits streamed_body_limits(const ClientSettings& settings, const StreamOptions& options) {
  return {.head_deadline = Clock::now() + settings.timeout,
          .body_timeout = options.read_timeout,
          .per_read = true,
          .keep_going = options.keep_going,
          .idle_timeout = settings.idle_timeout,
          .max_body_bytes = options.max_body_bytes,
          .live = options.live,
          .floor = options.live ? std::nullopt : std::optional(settings.download_floor),
          .stop = settings.stop};
}

}  // namespace

std::optional<std::string> ResponseHead::header(std::string_view name) const {
  const std::string wanted = ascii_lower(name);
  for (const auto& header : headers)
    if (ascii_lower(header.name) == wanted) return header.value;
  return std::nullopt;
}

MaybeFailure ResponseHead::status_error() const {
  // Codes outside 400 to 599 are no error here, even those that are not a success, such as 304.
  if (status < 400 || status > 599) return std::nullopt;
  return Failure{error_text(ErrorKind::status, url, status)};
}

namespace {

// Sends the request and follows its redirects; the head of the final answer, or a failure text.
Result<ResponseHead> run(const ClientSettings& settings, const Request& original, const Exchange& exchange) {
  auto url = parse_url(original.url);
  if (!url) return Failure{error_text(ErrorKind::builder, std::nullopt)};
  if (url->scheme != "http" && url->scheme != "https") return Failure{error_text(ErrorKind::builder, url->serialize())};

  const Url first = *url;
  // Decided once, from the address the caller asked for: a request that starts elsewhere and is
  // redirected to GitHub does not gain the credential.
  const bool github = is_github_endpoint(first);
  bool left_first_host = false;
  Request hop = original;
  for (int redirects = 0;; ++redirects) {
    hop.url = url->serialize();
    // The list is built anew for each hop, so the credential filter below has to run again on each
    // one.
    Headers headers = settings.default_headers;
    if (settings.github_authorization && github) headers.push_back({"authorization", *settings.github_authorization});
    for (const auto& header : hop.headers) headers.push_back(header);
    // Past the first host and port no credential goes along, whether the caller's or the client's.
    if (left_first_host) std::erase_if(headers, [](const Header& header) { return is_credential_header(header.name); });

    TransferOutcome outcome = transfer(hop, headers, exchange.limits, exchange.on_head, exchange.on_chunk);
    switch (outcome.state) {
      case TransferOutcome::State::failed_before_head:
        return Failure{error_text(ErrorKind::request, hop.url)};
      case TransferOutcome::State::failed_in_body:
        return Failure{error_text(ErrorKind::body, hop.url)};
      case TransferOutcome::State::too_large:
        return Failure{body_too_large_text(*exchange.limits.max_body_bytes, hop.url)};
      case TransferOutcome::State::aborted:
        return Failure{stopped_text(hop.url)};
      case TransferOutcome::State::stopped:
        // The caller's own callback ended the transfer, so the head is returned as a normal
        // result.
        return outcome.head;
      case TransferOutcome::State::completed:
        break;
    }
    if (!outcome.redirected) return outcome.head;

    // Dereferencing the header relies on `redirected` being set only for an answer that has a
    // location. Resolving against the current address lets a relative location work.
    const auto next = resolve_url(*url, *outcome.head.header("location"));
    // `redirects` counts the hops already followed: at 9 the tenth redirect is still taken, at 10
    // the next one fails.
    if (!next || (next->scheme != "http" && next->scheme != "https") || redirects + 1 > kMaxRedirects)
      return Failure{error_text(ErrorKind::redirect, next ? next->serialize() : hop.url)};
    // The flag is never cleared, so a chain that returns to the first host still goes without
    // credentials.
    if (!same_host_and_port(*next, first)) left_first_host = true;
    const int status = outcome.head.status;
    // A POST answered with 303 goes on as a GET without its body or the headers describing it.
    // With 307 or 308 the method and body are sent again unchanged. The change is made to `hop`,
    // so it also holds for later hops.
    if ((status == 301 || status == 302 || status == 303) && hop.method != "GET" && hop.method != "HEAD") {
      hop.method = "GET";
      hop.body.clear();
      std::erase_if(hop.headers, [](const Header& header) { return is_body_header(header.name); });
    }
    url = next;
  }
}

}  // namespace

Request Request::get(std::string url) {
  Request request;
  request.url = std::move(url);
  return request;
}

Request Request::with_body(std::string method, std::string url, std::string body, std::string content_type) {
  Request request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.body = std::move(body);
  request.headers.push_back({"content-type", std::move(content_type)});
  return request;
}

// An error status is not a failure here: a 404 comes back as a response with its body, and the
// caller has to ask `status_error`.
Result<Response> Client::send(const Request& request) const {
  Response response;
  Exchange exchange{whole_body_limits(settings_, settings_.kMaxDocumentBytes), {}, [&](std::string_view piece) {
                      response.body.append(piece);
                      return true;
                    }};
  auto head = QM_TRY(run(settings_, request, exchange));
  // Assigns only the head part; the body was already filled by the chunk callback during the run.
  static_cast<ResponseHead&>(response) = std::move(head);
  return response;
}

Result<Response> Client::get(std::string_view url) const { return send(Request::get(std::string(url))); }

Result<ResponseHead> Client::stream(const Request& request, const StreamOptions& options, const OnHead& on_head,
                                    const OnChunk& on_chunk) const {
  Exchange exchange{streamed_body_limits(settings_, options), on_head, on_chunk};
  return run(settings_, request, exchange);
}

Result<ResponseHead> Client::download(std::string_view url, const std::filesystem::path& target,
                                      const OnProgress& on_progress, const OnPiece& on_piece, bool flush) const {
  AtomicFileWriter writer(target, MissingFolders::create, flush ? Flush::to_disk : Flush::skip);
  MaybeFailure failure;
  std::optional<std::uint64_t> total;
  std::uint64_t received = 0;
  // The writer is opened only after a 2xx head, so a refused request never touches the target's
  // folder. The second check catches answers outside 2xx that `status_error` does not count as
  // errors.
  const auto on_head = [&](const ResponseHead& head) {
    if (auto status = head.status_error()) failure = status;
    else if (!head.is_success()) failure = Failure{error_text(ErrorKind::request, head.url)};
    else failure = writer.open();
    if (failure) return false;
    if (auto length = head.header("content-length")) {
      char* end = nullptr;
      const unsigned long long value = std::strtoull(length->c_str(), &end, 10);
      // The whole text must be digits for the total to count: "12a" leaves `end` at the "a". The
      // empty text needs its own check, because there `end` already points at the terminator.
      if (end && *end == '\0' && !length->empty()) total = value;
    }
    if (on_progress) on_progress(0, total);
    return true;
  };
  const auto on_chunk = [&](std::string_view piece) {
    // Appending comes first, so `on_piece` and the progress count see only bytes the writer
    // accepted.
    failure = writer.append(piece);
    if (failure) return false;
    if (on_piece) on_piece(piece);
    received += piece.size();
    if (on_progress) on_progress(received, total);
    return true;
  };
  // Read as a stream: a large add-on over a slow line takes as long as it takes, read by read.
  const StreamOptions options{settings_.timeout, {}, settings_.kMaxDownloadBytes, false};
  Exchange exchange{streamed_body_limits(settings_, options), on_head, on_chunk};
  auto head = QM_TRY(run(settings_, Request::get(std::string(url)), exchange));
  // A callback that returned false makes `run` succeed, so the kept failure must be checked before
  // the commit; otherwise an incomplete file would be renamed over the target.
  if (failure) return Failure{*failure};
  QM_TRY(writer.commit());
  return head;
}

std::optional<std::string> github_authorization_from_env() {
  const auto token = read_environment("QUILLMARROW_GITHUB_TOKEN", EnvironmentValue::trimmed_text);
  if (!token) return std::nullopt;
  std::string value = "Bearer " + *token;
  // A line break inside a header value would end the header early. The unsigned type keeps bytes
  // from 128 up from comparing as negative and being refused.
  for (unsigned char c : value)
    if ((c < 32 && c != '\t') || c == 127) return std::nullopt;
  return value;
}

Result<Client> build_http_client() {
  auto client = make_http_client({});
  if (!client) return client;
  // The settings of a client are read-only from outside, so they are copied, given the credential
  // and put into a new client.
  ClientSettings settings = client->settings();
  settings.github_authorization = github_authorization_from_env();
  return Client(std::move(settings));
}

Result<Client> make_http_client(Headers extra_default_headers) {
  ClientSettings settings;
  settings.default_headers.push_back({"user-agent", std::string(kUserAgent)});
  for (auto& header : extra_default_headers) settings.default_headers.push_back(std::move(header));
  return Client(std::move(settings));
}

}  // namespace qm::http
