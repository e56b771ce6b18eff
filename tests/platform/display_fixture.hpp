#pragma once
// Real windows and web views on the display with the page bridge in front of a command surface,
// and waits on what the loop and the pages do.
#include "app/command_surface.hpp"
#include "platform/desktop_opener.hpp"
#include "platform/open_windows.hpp"
#include "platform/page_bridge.hpp"
#include "platform/page_events.hpp"
#include "platform/proc_process_list.hpp"
#include "shell/embedded_ui.hpp"
#include "support/memory_credential_store.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform_test {

inline constexpr const char* kOverlay = "boss-tool-overlay-imperator-averzian-board-coach";

// A 320 × 240 window showing the app's page.
qm::shell::WebviewWindowOptions window_options(const std::string& label);

class DisplayFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The commands the bridge hands application calls to; the app's own table unless a test needs
  // to hold its answers.
  virtual std::unique_ptr<qm::CommandSurface> make_commands();

  // Runs the loop until the condition holds. Each pass waits for the loop's next event (a short
  // wake-up covers conditions set by other threads); false only when a generous limit for a
  // stuck test ran out.
  static bool spin_until(const std::function<bool()>& condition);

  // Runs an async function body in the window's page and returns its result as text.
  std::string in_page(const std::string& label, const std::string& body);
  // Calls a command from the page: "value <JSON>" or "error <text>" ("<type> <text>" when the
  // rejection is not a string).
  std::string invoke(const std::string& label, const std::string& name, const std::string& args = "{}");
  // Starts a call without waiting; `settled(label, key)` waits for it and returns what `invoke` would.
  void start_invoke(const std::string& label, const std::string& key, const std::string& name,
                    const std::string& args = "{}");
  std::string settled(const std::string& label, const std::string& key);

  // Opens a window and waits until its page has loaded with the bridge.
  void open_and_load(const qm::shell::WebviewWindowOptions& options);
  // How many loads of the window's page have finished since it opened.
  int loads_finished(const std::string& label) const;
  // Waits until the window's page has loaded `count` times and has the bridge.
  void wait_for_load(const std::string& label, int count);

  test_support::TempDir temp_;
  // The app's data folder in the test's own folder.
  test_support::ScopedEnv env_;
  std::vector<qm::shell::EmbeddedFile> files_;
  WebKitWebContext* context_ = nullptr;
  qm::platform::DesktopOpener opener_;
  test_support::MemoryCredentialStore credentials_;
  qm::platform::ProcProcessList processes_;
  qm::platform::PageEvents events_{[this](const std::string& script) {
    if (windows_) windows_->run_in_every_page(script);
  }};
  std::unique_ptr<qm::CommandSurface> commands_;
  std::unique_ptr<qm::platform::OpenWindows> windows_;
  std::unique_ptr<qm::platform::ShellCommands> shell_;
  std::unique_ptr<qm::platform::PageBridge> bridge_;
  bool last_closed_ = false;

 private:
  std::string page_;
  std::map<std::string, int> loads_;
};

}  // namespace platform_test
