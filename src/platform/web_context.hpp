#pragma once
// The one web context every window shares: persistent page storage, the app:// scheme and, for
// tests, WebDriver control.
#include "shell/decoded_ui_files.hpp"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>

namespace qm::platform {

struct WebContextOptions {
  // Page storage, cookies and caches live below this folder and survive restarts.
  std::filesystem::path data_dir;
  shell::DecodedUiFiles ui_files;
  // Lets WebKitWebDriver drive the app; the session is handed the view this returns.
  bool automation = false;
  std::function<WebKitWebView*()> automation_view;
};

// Sets the web processes' frame hand-over in the environment they inherit; called before any thread
// starts, as changing the environment is safe only then.
void prefer_shared_memory_frames();

// The context lives as long as the process.
WebKitWebContext* create_shared_web_context(WebContextOptions options);

}  // namespace qm::platform
