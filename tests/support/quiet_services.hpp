#pragma once
// Desktop services for tests that run commands without a window: events and links go nowhere,
// the session token lives in memory.
#include "app/app_services.hpp"
#include "base/maybe_failure.hpp"
#include "support/memory_credential_store.hpp"

namespace test_support {

class NoEvents final : public qm::EventSink {
 public:
  void emit(std::string_view, std::string) override {}
};

class NoOpener final : public qm::Opener {
 public:
  qm::MaybeFailure open(const std::string&) override { return std::nullopt; }
  qm::MaybeFailure reveal(const std::string&) override { return std::nullopt; }
};

// The game is running while `game_running` says so.
class FixedProcessList final : public qm::ProcessList {
 public:
  bool image_running(std::string_view) override { return game_running; }
  bool game_running = false;
};

struct QuietServices {
  NoEvents events;
  NoOpener opener;
  MemoryCredentialStore credentials;
  FixedProcessList processes;
  qm::AppServices services{events, opener, credentials, {}, [] {}, processes};
};

}  // namespace test_support
