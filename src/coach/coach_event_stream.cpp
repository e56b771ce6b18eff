#include "coach/coach_event_stream.hpp"

#include "auth/server_address.hpp"
#include "auth/session_client.hpp"
#include "coach/coach_request.hpp"
#include "coach/event_block_reader.hpp"
#include "json/codec.hpp"
#include "model/app_state.hpp"

#include <chrono>

namespace qm::coach {
namespace {

// The wait for the answer head. Once streaming, a quiet stream is not cut off: the client asks
// about once a second whether the stream is still wanted, which is what ends it.
constexpr std::chrono::seconds kHeadTimeout{30};
constexpr std::chrono::hours kQuietStreamLimit{24};

}  // namespace

std::optional<std::string> read_coach_event_stream(EventSink& events, std::string_view token, std::string_view path,
                                                   std::string_view channel, std::uint64_t generation) {
  Result<SessionClient> client = session_client_headers(token, kHeadTimeout);
  if (!client) return client.error();

  const auto current = [generation] { return coach_stream_generation.load() == generation; };
  int status = 0;
  std::string refused_body;
  EventBlockReader reader;
  std::optional<std::string> bad_text;

  const auto on_head = [&](const http::ResponseHead& head) {
    status = head.status;
    return true;
  };
  const auto on_chunk = [&](std::string_view piece) {
    if (status < 200 || status > 299) {
      refused_body.append(piece);
      return true;
    }
    if (!current()) return false;
    bad_text = reader.feed(piece, [&](const std::string& data) {
      Result<json::Value> value = json::parse_value(data);
      if (value) events.emit(channel, json::encode(*value));
    });
    return !bad_text;
  };

  Result<http::ResponseHead> head = client->stream(http::Request::get(server_base_url() + std::string(path)),
                                                   {kQuietStreamLimit, current}, on_head, on_chunk);
  if (status != 0 && (status < 200 || status > 299)) {
    if (!head) refused_body.clear();  // an unreadable body counts as empty
    return "coach stream returned " + status_and_body(status, refused_body);
  }
  if (!head) return head.error();
  return bad_text;
}

}  // namespace qm::coach
