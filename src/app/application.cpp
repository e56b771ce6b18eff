#include "app/application.hpp"

#include "app/command_dispatcher.hpp"
#include "app/commands/command_registry.hpp"
#include "app/startup_recovery.hpp"
#include "common/stop_signal.hpp"

namespace qm {

namespace {

// Owns everything the dispatcher refers to, in an order that lets it stop first.
class Application final : public CommandSurface {
 public:
  Application(AppServices services, DataFolderLock held)
      : held_(std::move(held)),
        services_(std::move(services)),
        table_(build_command_table()),
        dispatcher_(table_, CommandContext{state_, run_, services_}) {}

  bool dispatch(CommandRequest request) override { return dispatcher_.dispatch(std::move(request)); }

  // Every transfer ends and the game folder takes no new change (the app's stop signal), a
  // sign-in stops waiting for the browser, and the long jobs are asked to end.
  void stop() override {
    app_stop().raise();
    run_.sign_in_cancel.store(true, std::memory_order_relaxed);
    dispatcher_.stop();
  }

 private:
  // Released last, once no command runs any more.
  DataFolderLock held_;
  AppServices services_;
  AppState state_;
  RunState run_;
  CommandTable table_;
  CommandDispatcher dispatcher_;
};

}  // namespace

std::unique_ptr<CommandSurface> make_command_surface(AppServices services, DataFolderLock held) {
  recover_before_first_command(held);
  return std::make_unique<Application>(std::move(services), std::move(held));
}

}  // namespace qm
