#pragma once
// One live server-sent event stream of the coach service, re-emitted to the page: every event
// block's JSON value goes out as one event on the channel. The stream ends quietly once the
// generation counter (`StreamGenerations`) differs from its generation or the
// service ends the body.
#include "base/maybe_failure.hpp"
#include "common/event_sink.hpp"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::coach {

// Raised to end the running streams; each stream runs while it still holds the value it started with.
using StreamGenerations = std::atomic<std::uint64_t>;

// How one connection of a stream ended.
struct CoachStreamEnd {
  int status = 0;      // the status the service answered with; 0 when none came
  MaybeFailure error;  // std::nullopt for a quiet end
};

// Reads the stream at the base address followed by `path` until it ends. The error texts:
// "coach stream returned {}: {}", "coach stream emitted invalid UTF-8: {}", the bounds of a line
// and an event, the HTTP client's texts. Blocks that are not JSON are dropped.
CoachStreamEnd read_coach_event_stream(EventSink& events, std::string_view token, std::string_view path,
                                       std::string_view channel, const StreamGenerations& generations,
                                       std::uint64_t generation);

}  // namespace qm::coach
