#pragma once
// What the shell sees of the command table: a request by name with its arguments as JSON text,
// answered exactly once through its responder.
#include <functional>
#include <optional>
#include <string>

namespace qm {

struct CommandAnswer {
  bool success = false;
  // On success the result as compact JSON text; on failure the error text (not JSON).
  std::string body;
};

// May be called from any thread; the shell delivers the answer to the page on its own thread.
using Responder = std::function<void(CommandAnswer)>;

struct CommandRequest {
  std::string name;
  // The argument object as JSON text; absent when the call carried a raw byte payload.
  std::optional<std::string> arguments_json;
  Responder respond;
};

class CommandSurface {
 public:
  virtual ~CommandSurface() = default;
  // True when the name is an application command: the request is then answered (now or later).
  // False for an unknown name: the request is left unanswered for the shell to reject.
  virtual bool dispatch(CommandRequest request) = 0;
  // The app stops (its last window closed): what still runs is asked to end at once, and a
  // command not yet started answers without running. Called once, before the surface goes.
  virtual void stop() = 0;
};

}  // namespace qm
