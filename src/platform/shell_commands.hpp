#pragma once
// The shell's own commands ("plugin:dialog|open", "plugin:window|show", ...): dialogs, the opener,
// window operations and events, allowed only for app pages in the windows that hold the shell's
// permissions.
#include "common/event_sink.hpp"
#include "common/opener.hpp"
#include "platform/open_windows.hpp"
#include "platform/page_bridge_script.hpp"
#include "platform/page_reply.hpp"
#include "shell/shell_arguments.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace qm::platform {

// Shell command names start with this; application commands never do.
inline constexpr std::string_view kShellCommandPrefix = "plugin:";

class ShellCommands {
 public:
  ShellCommands(OpenWindows& windows, Opener& opener, EventSink& events);

  // Answers one shell command called by the page in `caller`, unknown names included.
  void handle(ShellWindow& caller, const PageCall& call, const PageReply& reply);

 private:
  struct Call {
    ShellWindow& caller;
    const shell::ShellArguments& arguments;
    const PageReply& reply;
  };
  using Handler = std::function<void(const Call&)>;
  void add_dialog_commands();
  void add_opener_commands();
  void add_window_commands();
  // A window operation on the window named by the call's `label`.
  void add_window_operation(const char* name,
                            std::function<void(ShellWindow&, const shell::ShellArguments&)> operation);
  ShellWindow& target_window(const shell::ShellArguments& arguments) const;

  OpenWindows& windows_;
  Opener& opener_;
  EventSink& events_;
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace qm::platform
