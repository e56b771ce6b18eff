#include "platform/page_reply.hpp"

#include "platform/main_thread.hpp"
#include "platform/page_bridge_script.hpp"

#include <webkit2/webkit2.h>

#include <atomic>

namespace qm::platform {

struct PageReply::Pending {
  Pending(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply(webkit_script_message_reply_ref(reply)), context(JSC_CONTEXT(g_object_ref(context))) {}
  ~Pending() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::atomic<bool> answered{false};
};

// The last copy may go on a worker thread; WebKit's objects are released on the main thread only.
PageReply::PageReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : pending_(new Pending(reply, context), [](Pending* pending) { run_on_main_thread([pending] { delete pending; }); }) {}

void PageReply::succeed(std::string result_json) const { send(page_reply_success(result_json)); }

void PageReply::fail(std::string error_text) const { send(page_reply_failure(error_text)); }

void PageReply::send(std::string reply_text) const {
  if (pending_->answered.exchange(true)) return;
  run_on_main_thread([pending = pending_, text = std::move(reply_text)] {
    JSCValue* value = jsc_value_new_string(pending->context, text.c_str());
    webkit_script_message_reply_return_value(pending->reply, value);
    g_object_unref(value);
  });
}

}  // namespace qm::platform
