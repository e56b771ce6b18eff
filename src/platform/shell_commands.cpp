/*
 * Answers the page's calls to the shell: dialogs, links, windows and events. The constructor fills
 * a table of handlers by command name and checks it against the declared commands. After that,
 * handle looks up each call, checks that the calling window may make it, parses the arguments and
 * runs the handler with a reply object. Some handlers answer before they return, while others pass
 * the reply to a dialog callback or a thread that answers when the work is done.
 */
#include "platform/shell_commands.hpp"

#include "common/text/utf8.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/message_dialogs.hpp"
#include "shell/origin_rules.hpp"
#include "shell/shell_command_declarations.hpp"

#include <exception>
#include <stdexcept>
#include <thread>

namespace qm::platform {

namespace {

// File names are bytes: one that is not UTF-8 is answered with replacement characters.
std::vector<std::string> path_texts(const std::vector<std::string>& paths) {
  std::vector<std::string> texts;
  texts.reserve(paths.size());
  for (const std::string& path : paths) texts.push_back(utf8_lossy(path));
  return texts;
}

}  // namespace

ShellCommands::ShellCommands(OpenWindows& windows, Opener& opener, EventSink& events)
    : windows_(windows), opener_(opener), events_(events) {
  add_dialog_commands();
  add_opener_commands();
  add_window_commands();
  add(shell::kEmitEvent,
      [this](const shell::EmitEventArgs& args, ShellWindow&, const ShellReply<std::nullptr_t>& reply) {
        // An event without a payload goes out as the JSON text null, so the pages still get a
        // valid value.
        events_.emit(args.event, args.payload ? args.payload->text : "null");
        reply.succeed(nullptr);
      });
  // The equal count and the presence of each declared name together prove that both sets match.
  // With A and B declared but A and C added, the count of 2 passes and the missing B throws. A new
  // command therefore needs both its declaration and its handler, or construction fails.
  std::apply(
      [this](const auto&... command) {
        if (handlers_.size() != sizeof...(command) || !(handlers_.contains(command.name) && ...))
          throw std::logic_error("the shell answers other commands than it declares");
      },
      shell::kShellCommands);
}

// An unknown name is reported before the permission check, and arguments are parsed only after
// both, so a refused call never has its arguments read.
void ShellCommands::handle(ShellWindow& caller, const PageCall& call, const PageReply& reply) {
  auto handler = handlers_.find(call.name);
  if (handler == handlers_.end()) return reply.fail("command " + call.name + " not found");
  if (!shell::shell_command_allowed(caller.label(), caller.page_uri()))
    return reply.fail(call.name + " not allowed in window " + caller.label());
  // Bad arguments and a handler's own exceptions become a rejected promise. If the handler had
  // already answered, this second answer is ignored, as PageReply sends only the first. Work on
  // another thread is outside this try and must answer for itself.
  try {
    const shell::ShellArguments arguments(call.name, call.arguments_json);
    handler->second(caller, arguments, reply);
  } catch (const std::exception& error) {
    reply.fail(error.what());
  }
}

void ShellCommands::add_dialog_commands() {
  add(shell::kOpenDialog,
      [](const shell::OpenDialogOptions& options, ShellWindow& caller, const ShellReply<shell::PickedPaths>& reply) {
        // The callback takes its own copies of the reply and of multiple, so it does not depend on
        // the options or the handler's frame still existing.
        show_open_dialog(caller.window(), options,
                         [reply, multiple = options.multiple](std::optional<std::vector<std::string>> paths) {
                           // No choice is answered with null. Otherwise the request decides the
                           // shape, not the number of paths: one picked file comes back as a list
                           // of one when multiple is set, and as plain text when it is not.
                           if (!paths || paths->empty()) return reply.succeed(nullptr);
                           if (multiple) return reply.succeed(path_texts(*paths));
                           reply.succeed(utf8_lossy(paths->front()));
                         });
      });
  add(shell::kSaveDialog, [](const shell::SaveDialogOptions& options, ShellWindow& caller,
                             const ShellReply<std::optional<std::string>>& reply) {
    show_save_dialog(caller.window(), options, [reply](std::optional<std::string> path) {
      // A dialog closed without a path succeeds with an empty value; it is not an error for the
      // page.
      reply.succeed(path ? std::optional(utf8_lossy(*path)) : std::nullopt);
    });
  });
  add(shell::kMessageDialog,
      [](const shell::MessageDialogOptions& options, ShellWindow& caller, const ShellReply<std::nullptr_t>& reply) {
        // With a single button the callback's flag tells nothing, so it is dropped; the reply only
        // marks that the dialog is done.
        show_message_dialog(caller.window(), options, MessageButtons::Ok, [reply](bool) { reply.succeed(nullptr); });
      });
  add(shell::kAskDialog,
      [](const shell::MessageDialogOptions& options, ShellWindow& caller, const ShellReply<bool>& reply) {
        show_message_dialog(caller.window(), options, MessageButtons::YesNo, [reply](bool yes) { reply.succeed(yes); });
      });
}

void ShellCommands::add_opener_commands() {
  add(shell::kOpenUrl, [this](const shell::OpenUrlArgs& args, ShellWindow&, const ShellReply<std::nullptr_t>& reply) {
    // Checked before the opener is called, so a refused link never reaches the desktop and the
    // page gets the reason.
    if (!shell::is_external_link(args.url))
      return reply.fail("Refusing to open " + args.url + ": only http, https, mailto and tel links are opened.");
    auto error = opener_.open(args.url);
    error ? reply.fail(*error) : reply.succeed(nullptr);
  });
  // Asking the file manager may wait on D-Bus, so it runs beside the window's loop.
  add(shell::kRevealItem,
      [this](const shell::RevealItemArgs& args, ShellWindow&, const ShellReply<std::nullptr_t>& reply) {
        // The thread owns copies of the path and reply, since the arguments are only lent to the
        // handler, but it borrows the opener, which must outlive it. Replying from here is allowed
        // because PageReply passes its answer to the main thread.
        std::thread([&opener = opener_, path = args.path, reply] {
          auto error = opener.reveal(path);
          error ? reply.fail(*error) : reply.succeed(nullptr);
        }).detach();
      });
}

// Throws instead of returning null, so its callers can use the window unchecked; thrown inside a
// handler, the text becomes the page's error through handle.
ShellWindow& ShellCommands::target_window(const std::string& label) const {
  ShellWindow* window = windows_.find(label);
  if (!window) throw std::runtime_error("window not found: " + label);
  return *window;
}

void ShellCommands::add_window_commands() {
  add(shell::kAllWindows, [this](const NoArguments&, ShellWindow&, const ShellReply<std::vector<std::string>>& reply) {
    reply.succeed(windows_.labels());
  });
  add(shell::kCreateWebviewWindow,
      [this](const shell::WebviewWindowOptions& options, ShellWindow&, const ShellReply<std::nullptr_t>& reply) {
        auto error = windows_.open(options);
        error ? reply.fail(*error) : reply.succeed(nullptr);
      });
  // The operations from here on get a window and the parsed arguments but no reply, so finding the
  // window and answering the page are left to add_window_operation.
  add_window_operation(shell::kShowWindow, [](ShellWindow& window, const shell::WindowArgs&) { window.show(); });
  add_window_operation(shell::kFocusWindow, [](ShellWindow& window, const shell::WindowArgs&) { window.focus(); });
  add_window_operation(shell::kCloseWindow, [](ShellWindow& window, const shell::WindowArgs&) { window.close(); });
  add_window_operation(shell::kSetAlwaysOnTop, [](ShellWindow& window, const shell::WindowFlagArgs& args) {
    window.set_always_on_top(args.value);
  });
  add_window_operation(shell::kSetSkipTaskbar, [](ShellWindow& window, const shell::WindowFlagArgs& args) {
    window.set_skip_taskbar(args.value);
  });
  add_window_operation(shell::kStartDragging,
                       [](ShellWindow& window, const shell::WindowArgs&) { window.start_dragging(); });
  add_window_operation(shell::kStartResizeDragging, [](ShellWindow& window, const shell::ResizeDraggingArgs& args) {
    window.start_resize_dragging(args.value);
  });
}

}  // namespace qm::platform
