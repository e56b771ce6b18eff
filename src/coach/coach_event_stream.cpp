#include "coach/coach_event_stream.hpp"

#include "auth/server_address.hpp"
#include "auth/session_client.hpp"
#include "coach/coach_request.hpp"
#include "coach/event_block_reader.hpp"
#include "common/input_limits.hpp"
#include "json/codec.hpp"

#include <chrono>

namespace qm::coach {
namespace {

// The wait for the answer head. Once streaming, a quiet stream is not cut off: the client asks
// about once a second whether the stream is still wanted, which is what ends it.
constexpr std::chrono::seconds kHeadTimeout{30};
constexpr std::chrono::hours kQuietStreamLimit{24};

}  // namespace

CoachStreamEnd read_coach_event_stream(EventSink& events, std::string_view token, std::string_view path,
                                       std::string_view channel, const StreamGenerations& generations,
                                       std::uint64_t generation) {
  Result<auth::SessionClient> client = auth::session_client_headers(token, kHeadTimeout);
  if (!client) return {0, client.failure()};

  const auto current = [&generations, generation] { return generations.load() == generation; };
  int status = 0;
  std::string refused_body;
  EventBlockReader reader;
  MaybeFailure bad_text;

  const auto on_head = [&](const http::ResponseHead& head) {
    status = head.status;
    return true;
  };
  const auto on_chunk = [&](std::string_view piece) {
    if (status < 200 || status > 299) {  // only as much of a refusal as a document may hold
      refused_body.append(piece.substr(0, limits::kMaxDocumentBytes - refused_body.size()));
      return refused_body.size() < limits::kMaxDocumentBytes;
    }
    if (!current()) return false;
    bad_text = reader.feed(piece, [&](const std::string& data) {
      Result<json::Value> value = json::parse_value(data);
      if (value) events.emit(channel, json::encode(*value));
    });
    return !bad_text;
  };

  // A live stream has no end to bound and no pace to keep; the reader bounds each line and event.
  const http::StreamOptions options{kQuietStreamLimit, current, std::nullopt, /*live=*/true};
  Result<http::ResponseHead> head =
      client->stream(http::Request::get(auth::server_base_url() + std::string(path)), options, on_head, on_chunk);
  if (status != 0 && (status < 200 || status > 299)) {
    if (!head) refused_body.clear();  // an unreadable body counts as empty
    return {status, Failure{"coach stream returned " + status_and_body(status, refused_body)}};
  }
  if (!head) return {status, head.failure()};
  return {status, bad_text};
}

}  // namespace qm::coach
