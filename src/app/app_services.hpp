#pragma once
// What the platform layer hands the core at start-up: the desktop services the commands use.
#include "auth/credential_store.hpp"
#include "common/event_sink.hpp"
#include "common/opener.hpp"
#include "common/process_list.hpp"

#include <filesystem>
#include <functional>

namespace qm {

struct AppServices {
  EventSink& events;
  Opener& opener;
  // Where the web service session token is kept (the desktop's keyring).
  auth::CredentialStore& credentials;
  // The folder of the resources shipped beside the executable (sample manifest, add-ons, ...).
  std::filesystem::path resource_dir;
  // Asks the window event loop to end; callable from any thread.
  std::function<void()> request_exit;
  // The desktop's running processes (whether the game runs).
  ProcessList& processes;
};

}  // namespace qm
