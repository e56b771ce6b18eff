/*
 * Owns the app's windows and keeps the list in step with GTK. Each window's destroy signal leads
 * to on_destroy, which removes its entry and reports when none is left, so closing by the user and
 * teardown take the same path.
 */
#include "platform/open_windows.hpp"

#include <algorithm>

namespace qm::platform {

OpenWindows::OpenWindows(WebViewSetup setup, std::function<void()> on_last_closed)
    : setup_(std::move(setup)), on_last_closed_(std::move(on_last_closed)) {}

// The callback is cleared first so that teardown does not report a last close. The loop ends
// because each destroy shrinks the list before it returns.
OpenWindows::~OpenWindows() {
  // Destroying each window erases it from the list through its destroy handler.
  on_last_closed_ = nullptr;
  while (!windows_.empty()) gtk_widget_destroy(GTK_WIDGET(windows_.back()->window()));
}

MaybeFailure OpenWindows::open(const shell::WebviewWindowOptions& options) {
  if (find(options.label)) return Failure{"a window with the label `" + options.label + "` already exists"};
  // Only the main window is handed to a WebDriver session.
  const bool automated = setup_.automation && options.label == kMainWindowLabel;
  auto window = std::make_unique<ShellWindow>(options, setup_, automated);
  // The handler keeps a raw pointer to this object, which must therefore stay at its address until
  // its windows are gone.
  g_signal_connect(window->window(), "destroy", G_CALLBACK(on_destroy), this);
  windows_.push_back(std::move(window));
  return std::nullopt;
}

// The pointer is borrowed: it dangles once that window is destroyed.
ShellWindow* OpenWindows::find(std::string_view label) const {
  auto it =
      std::find_if(windows_.begin(), windows_.end(), [&](const auto& window) { return window->label() == label; });
  return it == windows_.end() ? nullptr : it->get();
}

std::vector<std::string> OpenWindows::labels() const {
  std::vector<std::string> labels;
  for (const auto& window : windows_) labels.push_back(window->label());
  return labels;
}

// No completion callback is passed, so the scripts' results and errors are dropped.
void OpenWindows::run_in_every_page(const std::string& script) const {
  for (const auto& window : windows_)
    webkit_web_view_evaluate_javascript(window->view(), script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
}

void OpenWindows::on_destroy(GtkWidget* widget, gpointer self) {
  auto* windows = static_cast<OpenWindows*>(self);
  std::erase_if(windows->windows_, [&](const auto& window) { return GTK_WIDGET(window->window()) == widget; });
  // Tested after the erase, so closing the only window finds the list empty.
  if (windows->windows_.empty() && windows->on_last_closed_) windows->on_last_closed_();
}

}  // namespace qm::platform
