#include "platform/shell_commands.hpp"

#include "common/text/utf8.hpp"
#include "json/codec.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/message_dialogs.hpp"
#include "shell/origin_rules.hpp"

#include <exception>
#include <thread>

namespace qm::platform {

namespace {

std::string null_json() { return "null"; }

// File names are bytes: one that is not UTF-8 is answered with replacement characters.
std::string path_json(const std::string& path) { return json::encode(utf8_lossy(path)); }
std::string paths_json(const std::vector<std::string>& paths) {
  std::vector<std::string> texts;
  texts.reserve(paths.size());
  for (const std::string& path : paths) texts.push_back(utf8_lossy(path));
  return json::encode(texts);
}

}  // namespace

ShellCommands::ShellCommands(OpenWindows& windows, Opener& opener, EventSink& events)
    : windows_(windows), opener_(opener), events_(events) {
  add_dialog_commands();
  add_opener_commands();
  add_window_commands();
  handlers_["plugin:event|emit"] = [this](const Call& call) {
    const std::string channel = call.arguments.required_string("event");
    if (!shell::is_valid_label(channel))
      call.arguments.fail("event", "an event name holds only ASCII letters, digits, '-', '/', ':' and '_'");
    const std::optional<std::string_view> payload = call.arguments.text_of("payload");
    events_.emit(channel, payload ? std::string(*payload) : null_json());
    call.reply.succeed(null_json());
  };
}

void ShellCommands::handle(ShellWindow& caller, const PageCall& call, const PageReply& reply) {
  auto handler = handlers_.find(call.name);
  if (handler == handlers_.end()) return reply.fail("command " + call.name + " not found");
  if (!shell::shell_command_allowed(caller.label(), caller.page_uri()))
    return reply.fail(call.name + " not allowed in window " + caller.label());
  try {
    const shell::ShellArguments arguments(call.name, call.arguments_json);
    handler->second(Call{caller, arguments, reply});
  } catch (const std::exception& error) {
    reply.fail(error.what());
  }
}

void ShellCommands::add_dialog_commands() {
  handlers_["plugin:dialog|open"] = [](const Call& call) {
    const shell::OpenDialogOptions options = shell::read_open_dialog_options(call.arguments);
    show_open_dialog(call.caller.window(), options,
                     [reply = call.reply, multiple = options.multiple](std::optional<std::vector<std::string>> paths) {
                       if (!paths || paths->empty()) return reply.succeed(null_json());
                       reply.succeed(multiple ? paths_json(*paths) : path_json(paths->front()));
                     });
  };
  handlers_["plugin:dialog|save"] = [](const Call& call) {
    show_save_dialog(call.caller.window(), shell::read_save_dialog_options(call.arguments),
                     [reply = call.reply](std::optional<std::string> path) {
                       reply.succeed(path ? path_json(*path) : null_json());
                     });
  };
  handlers_["plugin:dialog|message"] = [](const Call& call) {
    show_message_dialog(call.caller.window(), shell::read_message_dialog_options(call.arguments), MessageButtons::Ok,
                        [reply = call.reply](bool) { reply.succeed(null_json()); });
  };
  handlers_["plugin:dialog|ask"] = [](const Call& call) {
    show_message_dialog(call.caller.window(), shell::read_message_dialog_options(call.arguments), MessageButtons::YesNo,
                        [reply = call.reply](bool yes) { reply.succeed(yes ? "true" : "false"); });
  };
}

void ShellCommands::add_opener_commands() {
  handlers_["plugin:opener|open_url"] = [this](const Call& call) {
    const std::string url = call.arguments.required_string("url");
    if (!shell::is_external_link(url))
      return call.reply.fail("Refusing to open " + url + ": only http, https, mailto and tel links are opened.");
    auto error = opener_.open(url);
    error ? call.reply.fail(*error) : call.reply.succeed(null_json());
  };
  // Asking the file manager may wait on D-Bus, so it runs beside the window's loop.
  handlers_["plugin:opener|reveal_item_in_dir"] = [this](const Call& call) {
    std::thread([&opener = opener_, path = call.arguments.required_string("path"), reply = call.reply] {
      auto error = opener.reveal(path);
      error ? reply.fail(*error) : reply.succeed(null_json());
    }).detach();
  };
}

ShellWindow& ShellCommands::target_window(const shell::ShellArguments& arguments) const {
  const std::string label = arguments.required_string("label");
  ShellWindow* window = windows_.find(label);
  if (!window) throw std::runtime_error("window not found: " + label);
  return *window;
}

void ShellCommands::add_window_operation(const char* name,
                                         std::function<void(ShellWindow&, const shell::ShellArguments&)> operation) {
  handlers_[name] = [this, operation = std::move(operation)](const Call& call) {
    operation(target_window(call.arguments), call.arguments);
    call.reply.succeed(null_json());
  };
}

void ShellCommands::add_window_commands() {
  handlers_["plugin:window|get_all_windows"] = [this](const Call& call) {
    call.reply.succeed(json::encode(windows_.labels()));
  };
  handlers_["plugin:webview|create_webview_window"] = [this](const Call& call) {
    auto error = windows_.open(shell::read_webview_window_options(call.arguments));
    error ? call.reply.fail(*error) : call.reply.succeed(null_json());
  };
  add_window_operation("plugin:window|show", [](ShellWindow& window, const shell::ShellArguments&) { window.show(); });
  add_window_operation("plugin:window|set_focus",
                       [](ShellWindow& window, const shell::ShellArguments&) { window.focus(); });
  add_window_operation("plugin:window|close",
                       [](ShellWindow& window, const shell::ShellArguments&) { window.close(); });
  add_window_operation("plugin:window|set_always_on_top",
                       [](ShellWindow& window, const shell::ShellArguments& arguments) {
                         window.set_always_on_top(arguments.required_bool("value"));
                       });
  add_window_operation("plugin:window|set_skip_taskbar",
                       [](ShellWindow& window, const shell::ShellArguments& arguments) {
                         window.set_skip_taskbar(arguments.required_bool("value"));
                       });
  add_window_operation("plugin:window|start_dragging",
                       [](ShellWindow& window, const shell::ShellArguments&) { window.start_dragging(); });
  add_window_operation("plugin:window|start_resize_dragging",
                       [](ShellWindow& window, const shell::ShellArguments& arguments) {
                         window.start_resize_dragging(shell::read_resize_edge(arguments));
                       });
}

}  // namespace qm::platform
