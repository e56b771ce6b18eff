#pragma once
// The app's commands as the page calls them, without a window: a home of the test's own, the app
// state, quiet desktop services and the real command table behind the dispatcher. A test calls a
// command by name with its JSON arguments and gets the answer, or the error text, back.
#include "app/command_dispatcher.hpp"
#include "app/commands/command_registry.hpp"
#include "json/codec.hpp"
#include "support/isolated_home.hpp"
#include "support/quiet_services.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>

namespace test_support {

class CommandHarness {
 public:
  // The services a test hands in instead of the quiet ones, and where the app's home is.
  struct Setup {
    qm::EventSink* events = nullptr;
    qm::Opener* opener = nullptr;
    qm::auth::CredentialStore* credentials = nullptr;
    std::function<void()> request_exit = [] {};
    // False when the test's fixture already gave the app its home and service addresses: the
    // harness then leaves the environment as the fixture set it.
    bool own_home = true;
    qm::CommandTable table = qm::build_command_table();
  };

  CommandHarness() : CommandHarness(Setup{}) {}
  explicit CommandHarness(Setup setup)
      : table(std::move(setup.table)),
        services{setup.events ? *setup.events : quiet.events,
                 setup.opener ? *setup.opener : quiet.opener,
                 setup.credentials ? *setup.credentials : quiet.credentials,
                 {},
                 std::move(setup.request_exit),
                 quiet.processes} {
    if (setup.own_home) isolate_home(env, home.path());
  }

  // The answer, once the command has run where the dispatcher runs it.
  qm::CommandAnswer call(const std::string& name, const std::string& arguments_json = "{}") {
    return call_async(name, arguments_json).get();
  }
  qm::CommandAnswer call(const std::string& name, const qm::json::Object& arguments) {
    return call(name, qm::json::encode(qm::json::Value(arguments)));
  }
  // A call the test does not wait for at once; "not handled" when no command has the name.
  std::future<qm::CommandAnswer> call_async(const std::string& name, const std::string& arguments_json = "{}") {
    auto answer = std::make_shared<std::promise<qm::CommandAnswer>>();
    auto future = answer->get_future();
    if (!dispatcher->dispatch(
            {name, arguments_json, [answer](qm::CommandAnswer a) { answer->set_value(std::move(a)); }})) {
      answer->set_value({false, "not handled"});
    }
    return future;
  }

  // Ends the dispatcher, waiting for the jobs on its pool (the coach streams included).
  void stop() { dispatcher.reset(); }

  TempDir home;
  ScopedEnv env;
  QuietServices quiet;
  qm::CommandTable table;
  qm::AppServices services;
  qm::AppState state;
  qm::RunState run;
  std::unique_ptr<qm::CommandDispatcher> dispatcher =
      std::make_unique<qm::CommandDispatcher>(table, qm::CommandContext{state, run, services});
};

}  // namespace test_support
