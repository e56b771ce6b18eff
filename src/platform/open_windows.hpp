#pragma once
// Every window of the app by label, in the order they were opened. The event loop ends when
// the last one closes.
#include "base/maybe_failure.hpp"
#include "platform/shell_window.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

inline constexpr std::string_view kMainWindowLabel = "main";

class OpenWindows {
 public:
  OpenWindows(WebViewSetup setup, std::function<void()> on_last_closed);
  ~OpenWindows();
  OpenWindows(const OpenWindows&) = delete;
  OpenWindows& operator=(const OpenWindows&) = delete;

  // Opens a window; the error text when the label is already in use.
  MaybeFailure open(const shell::WebviewWindowOptions& options);
  ShellWindow* find(std::string_view label) const;
  std::vector<std::string> labels() const;
  // Runs a script in the page of every window.
  void run_in_every_page(const std::string& script) const;

 private:
  static void on_destroy(GtkWidget* widget, gpointer self);
  WebViewSetup setup_;
  std::function<void()> on_last_closed_;
  std::vector<std::unique_ptr<ShellWindow>> windows_;
};

}  // namespace qm::platform
