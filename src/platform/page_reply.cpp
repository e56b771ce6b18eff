#include "platform/page_reply.hpp"

#include "platform/main_thread.hpp"
#include "platform/page_bridge_script.hpp"

#include <webkit2/webkit2.h>

#include <atomic>
#include <utility>

namespace qm::platform {

struct PageReply::Pending {
  explicit Pending(WebKitScriptMessageReply* reply) : reply(webkit_script_message_reply_ref(reply)) {}
  ~Pending() { webkit_script_message_reply_unref(reply); }
  WebKitScriptMessageReply* reply;
  std::atomic<bool> answered{false};
};

// The last copy may go on a worker thread; WebKit's objects are released on the main thread only.
PageReply::PageReply(WebKitScriptMessageReply* reply)
    : pending_(new Pending(reply), [](Pending* pending) { run_on_main_thread([pending] { delete pending; }); }) {}

void PageReply::succeed(std::string result_json, const shell::HeldTextNames& page_holds) const {
  send(page_reply_success(std::move(result_json), page_holds));
}

void PageReply::fail(std::string error_text) const { send(page_reply_failure(error_text)); }

// WebKit turns a reply value into the page's value in its own JavaScript engine of the moment,
// which it replaces after some seconds without messages, and a value made in any other engine
// corrupts its heap: a value made in the engine the message came from is wrong by the time a long
// command answers. The error message is the one reply WebKit carries as plain text, with no
// engine at all, so both outcomes cross that way and the page's script tells them apart.
void PageReply::send(std::string reply_text) const {
  if (pending_->answered.exchange(true)) return;
  run_on_main_thread([pending = pending_, text = std::move(reply_text)] {
    webkit_script_message_reply_return_error_message(pending->reply, text.c_str());
  });
}

}  // namespace qm::platform
