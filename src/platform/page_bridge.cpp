#include "platform/page_bridge.hpp"

#include "shell/origin_rules.hpp"

namespace qm::platform {

PageBridge::PageBridge(CommandSurface& commands, ShellCommands& shell) : commands_(commands), shell_(shell) {}

void PageBridge::receive(ShellWindow& window, JSCValue* message, WebKitScriptMessageReply* reply) {
  const PageReply page_reply(reply);
  PageCall call;
  bool readable = false;
  if (jsc_value_is_string(message)) {
    char* text = jsc_value_to_string(message);
    readable = read_page_call(text, call);
    g_free(text);
  }
  if (!readable) return page_reply.fail("the page sent a message that is not a command call");
  // Only the app's own top frame reaches the commands, whatever else a window may come to show: a
  // page of the app's origin, through the bridge installed there with the window's key. A frame
  // inside it reaches the same message handler, but not the key.
  if (!shell::is_app_origin_uri(window.page_uri()) || call.key != window.bridge_key())
    return page_reply.fail("command " + call.name + " not allowed for pages outside the app");
  if (call.name.starts_with(kShellCommandPrefix)) return shell_.handle(window, call, page_reply);

  const std::string name = call.name;
  const bool known =
      commands_.dispatch(CommandRequest{name, std::move(call.arguments_json),
                                        [page_reply, page_holds = std::move(call.held_texts)](CommandAnswer answer) {
                                          answer.success ? page_reply.succeed(std::move(answer.body), page_holds)
                                                         : page_reply.fail(std::move(answer.body));
                                        }});
  if (!known) page_reply.fail("command " + name + " not found");
}

}  // namespace qm::platform
