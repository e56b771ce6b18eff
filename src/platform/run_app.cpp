#include "platform/run_app.hpp"

#include "app/application.hpp"
#include "common/app_data_dir.hpp"
#include "common/data_folder_lock.hpp"
#include "platform/app_identity.hpp"
#include "platform/desktop_instance.hpp"
#include "platform/desktop_opener.hpp"
#include "platform/install_location.hpp"
#include "platform/large_stack_thread.hpp"
#include "platform/launch_options.hpp"
#include "platform/main_thread.hpp"
#include "platform/message_dialogs.hpp"
#include "platform/open_windows.hpp"
#include "platform/page_bridge.hpp"
#include "platform/page_events.hpp"
#include "platform/proc_process_list.hpp"
#include "platform/secret_credential_store.hpp"
#include "platform/shell_config.hpp"
#include "platform/startup_steps.hpp"
#include "platform/web_context.hpp"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

namespace qm::platform {

namespace {

constexpr int kStartFailure = 101;
constexpr int kAlreadyRunning = 1;
// How long the commands still running may take to end once the last window has closed.
constexpr auto kStopGrace = std::chrono::seconds(1);

int fail_to_run(const std::string& reason) {
  std::fprintf(stderr, "failed to run Quillmarrow: %s\n", reason.c_str());
  return kStartFailure;
}

// Another process works on this data folder: this one ends having changed nothing, and says why
// where a menu launch shows it too.
int refuse_to_run(DesktopInstance& instance, const std::string& sentence) {
  std::fprintf(stderr, "%s\n", sentence.c_str());
  instance.hold();
  show_message_dialog(nullptr, {sentence, std::nullopt, shell::MessageKind::Info}, MessageButtons::Ok,
                      [](bool) { DesktopInstance::quit(); });
  instance.run();
  return kAlreadyRunning;
}

// The resources shipped beside the executable; a development build runs from the source tree's.
std::filesystem::path resource_dir() {
  std::error_code ignored;
  const auto beside = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "resources";
  if (std::filesystem::is_directory(beside, ignored)) return beside;
  return std::filesystem::path(QM_SOURCE_DIR) / "resources";
}

// What a later launch of the session shows: the main window, or the window still open.
void present_first_window(const OpenWindows& windows) {
  const std::vector<std::string> labels = windows.labels();
  ShellWindow* shown = windows.find(kMainWindowLabel);
  if (!shown && !labels.empty()) shown = windows.find(labels.front());
  if (shown) shown->focus();
}

// The commands get a moment after the stop to end; one that needs longer (a large local change
// under way) is left behind as a kill would leave it, and the next start finishes or undoes it.
void end_commands(std::unique_ptr<CommandSurface> commands) {
  std::promise<void> ended;
  std::future<void> done = ended.get_future();
  std::thread ending;
  try {
    ending = std::thread([&commands, &ended] {
      commands.reset();
      ended.set_value();
    });
  } catch (const std::system_error&) {
    commands.reset();
    return;
  }
  if (done.wait_for(kStopGrace) == std::future_status::ready) {
    ending.join();
    return;
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

int run_app(int argc, char** argv) {
  note_startup_step("entered main");
  set_program_name();
  const std::variant<LaunchOptions, int> options = read_launch_options(argc, argv);
  if (const int* ended = std::get_if<int>(&options)) return *ended;
  const bool automation = std::get<LaunchOptions>(options).automation;
  // The installer that an update starts inherits this, and so replaces this very copy.
  if (const auto prefix = installed_prefix()) ::setenv("QUILLMARROW_PREFIX", prefix->c_str(), 1);
  prefer_shared_memory_frames();
  if (!gtk_init_check(&argc, &argv)) return fail_to_run("cannot open a display");
  note_startup_step("display opened");

  // A second launch in this desktop session shows the running app's window and ends here.
  auto registered = DesktopInstance::register_on_session_bus(!automation);
  if (!registered) return fail_to_run(registered.error());
  std::unique_ptr<DesktopInstance> instance = std::move(*registered);
  note_startup_step("registered on the session bus");
  if (instance->handed_over()) {
    instance->run();
    return 0;
  }
  // One process per data folder, whichever session or machine it runs in: nothing is settled,
  // swept or scanned without the folder's lock.
  DataFolderLockAttempt lock = DataFolderLock::take(app_data_dir());
  if (const auto* taken = std::get_if<DataFolderTaken>(&lock))
    return refuse_to_run(*instance, already_running_text(taken->holder));
  if (const auto* failure = std::get_if<Failure>(&lock))
    return fail_to_run("cannot lock the data folder " + app_data_dir().string() + ": " + failure->text);
  note_startup_step("data folder locked");

  // The desktop services the commands use: the opener, the keyring, and events pushed into every page.
  DesktopOpener opener;
  SecretCredentialStore keyring;
  ProcProcessList processes;
  std::unique_ptr<OpenWindows> windows;
  PageEvents events([&windows](const std::string& script) {
    if (windows) windows->run_in_every_page(script);
  });

  // The shared state and the command table.
  std::unique_ptr<CommandSurface> commands =
      make_command_surface(AppServices{events, opener, keyring, resource_dir(),
                                       [] { run_on_main_thread(DesktopInstance::quit); }, processes},
                           std::get<DataFolderLock>(std::move(lock)));
  note_startup_step("start-up recovery done, commands ready");

  // The compiled configuration and the embedded page table, built on a thread of its own.
  std::unique_ptr<ShellConfig> config;
  std::string config_error;
  const bool started = run_on_thread_and_wait("qm-config", kConfigThreadStack, [&] {
    try {
      config = std::make_unique<ShellConfig>(build_shell_config(shell::embedded_ui_files()));
    } catch (const std::exception& error) {
      config_error = error.what();
    }
  });
  if (!started) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack\n");
    return kStartFailure;
  }
  if (!config) {
    std::fprintf(stderr, "failed to create the generated context: %s\n", config_error.c_str());
    return kStartFailure;
  }
  set_window_identity(config->ui_files);
  note_startup_step("configuration and page files ready");

  WebKitWebContext* context = create_shared_web_context(WebContextOptions{
      app_data_dir() / "webview", shell::DecodedUiFiles(config->ui_files), automation, [&windows]() -> WebKitWebView* {
        ShellWindow* main = windows ? windows->find(kMainWindowLabel) : nullptr;
        return main ? main->view() : nullptr;
      }});
  std::unique_ptr<PageBridge> bridge;
  windows = std::make_unique<OpenWindows>(
      WebViewSetup{context, automation,
                   [&bridge](ShellWindow& window, JSCValue* message, WebKitScriptMessageReply* reply) {
                     bridge->receive(window, message, reply);
                   },
                   instance->application()},
      DesktopInstance::quit);
  ShellCommands shell_commands(*windows, opener, events);
  bridge = std::make_unique<PageBridge>(*commands, shell_commands);

  if (auto error = windows->open(config->main_window)) return fail_to_run(*error);
  note_startup_step("window opened, page asked for");
  instance->on_activated([&windows] { present_first_window(*windows); });
  // Ends when the last window has closed, having given the id up: a launch from then on starts
  // a process of its own, which the lock holds back (with its sentence) until this one has ended.
  instance->run();

  instance->on_activated(nullptr);
  commands->stop();
  windows.reset();
  // The closed windows leave the screen now: the loop that would have sent that to the display
  // has ended.
  gdk_display_flush(gdk_display_get_default());
  g_object_unref(context);
  end_commands(std::move(commands));
  return 0;
}

}  // namespace qm::platform
