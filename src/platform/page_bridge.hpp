#pragma once
// Routes each call of a page: shell commands to the shell, every other name to the command table.
#include "app/command_surface.hpp"
#include "platform/shell_commands.hpp"

namespace qm::platform {

class PageBridge {
 public:
  PageBridge(CommandSurface& commands, ShellCommands& shell);

  // A message from the page in `window`, on the main thread; the reply is always answered.
  void receive(ShellWindow& window, JSCValue* message, WebKitScriptMessageReply* reply);

 private:
  CommandSurface& commands_;
  ShellCommands& shell_;
};

}  // namespace qm::platform
