#pragma once
// One request and its answer on the wire, without redirects: the part of the HTTP client that
// speaks to libcurl. The client (http_client.cpp) decides what to send on each hop.
#include "common/http/http_client.hpp"
#include "common/input_limits.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace qm::http {

struct TransferLimits {
  std::chrono::steady_clock::time_point head_deadline;
  std::chrono::milliseconds body_timeout;  // for the whole body, or for each read
  bool per_read = false;
  std::function<bool()> keep_going;
  // Silence that fails the transfer: until the head, and through the body unless `live`.
  std::chrono::milliseconds idle_timeout{std::chrono::seconds(15)};
  std::optional<std::uint64_t> max_body_bytes =
      limits::kMaxDocumentBytes;  // an announced or received body beyond fails
  bool live = false;
  // A body that brings in less fails as timed out; none for a body read whole or a live stream.
  std::optional<ThroughputFloor> floor;
  // Raised, it ends the transfer, or keeps it from starting.
  const StopSignal* stop = &app_stop();
};

struct TransferOutcome {
  enum class State {
    completed,
    stopped,  // a callback or `keep_going` ended it
    aborted,  // the stop signal ended it
    failed_before_head,
    failed_in_body,
    too_large
  } state = State::completed;
  ResponseHead head;
  bool redirected = false;  // a redirect answer: its location is to be followed
};

// Sends `request` (its url already in normal form) with `headers` as given. A redirect answer
// (301, 302, 303, 307, 308 with a location) has its body discarded and `on_head` is not called.
TransferOutcome transfer(const Request& request, const Headers& headers, const TransferLimits& limits,
                         const OnHead& on_head, const OnChunk& on_chunk);

}  // namespace qm::http
