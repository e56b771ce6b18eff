#pragma once
#include <string>
#include <string_view>

namespace qm {

// Pushes an event to every page listening on a channel ("coach://finding", ...).
// Callable from any thread; events reach the page in the order they were emitted.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view channel, std::string payload_json) = 0;
};

}  // namespace qm
