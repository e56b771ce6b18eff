#pragma once
// The shell's own commands (shell/shell_command_declarations.hpp): dialogs, the opener, window
// operations and events, allowed only for app pages in the windows that hold the shell's
// permissions. Each is answered with its arguments read through its declaration and an answer of
// its declared type.
#include "common/event_sink.hpp"
#include "common/opener.hpp"
#include "platform/open_windows.hpp"
#include "platform/page_bridge_script.hpp"
#include "platform/page_reply.hpp"
#include "shell/shell_command.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace qm::platform {

// Shell command names start with this; application commands never do.
inline constexpr std::string_view kShellCommandPrefix = "plugin:";

// The pending answer to one shell command, of its declared type.
template <class Answer>
class ShellReply {
 public:
  explicit ShellReply(PageReply reply) : reply_(std::move(reply)) {}
  void succeed(const Answer& answer) const { reply_.succeed(shell::shell_answer_json(answer)); }
  void fail(std::string error_text) const { reply_.fail(std::move(error_text)); }

 private:
  PageReply reply_;
};

class ShellCommands {
 public:
  // Throws std::logic_error when a declared command has no answer here.
  ShellCommands(OpenWindows& windows, Opener& opener, EventSink& events);

  // Answers one shell command called by the page in `caller`, unknown names included.
  void handle(ShellWindow& caller, const PageCall& call, const PageReply& reply);

 private:
  using Handler = std::function<void(ShellWindow& caller, const shell::ShellArguments&, const PageReply&)>;
  template <class Args, class Answer>
  using Body = std::function<void(const Args&, ShellWindow& caller, const ShellReply<Answer>&)>;

  template <class Args, class Answer>
  void add(const shell::ShellCommand<Args, Answer>& command, std::type_identity_t<Body<Args, Answer>> body) {
    handlers_[std::string(command.name)] = [command, body = std::move(body)](ShellWindow& caller,
                                                                             const shell::ShellArguments& arguments,
                                                                             const PageReply& reply) {
      body(command.read(arguments), caller, ShellReply<Answer>(reply));
    };
  }
  // A window operation on the window named by the arguments' `label`; answers null.
  template <class Args>
  void add_window_operation(const shell::ShellCommand<Args, std::nullptr_t>& command,
                            std::type_identity_t<std::function<void(ShellWindow&, const Args&)>> operation) {
    add(command,
        Body<Args, std::nullptr_t>{[this, operation = std::move(operation)](const Args& args, ShellWindow&,
                                                                            const ShellReply<std::nullptr_t>& reply) {
          operation(target_window(args.label), args);
          reply.succeed(nullptr);
        }});
  }
  void add_dialog_commands();
  void add_opener_commands();
  void add_window_commands();
  ShellWindow& target_window(const std::string& label) const;

  OpenWindows& windows_;
  Opener& opener_;
  EventSink& events_;
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace qm::platform
