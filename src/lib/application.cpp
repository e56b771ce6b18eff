/*
 * Supplies a command surface that answers false to any request and keeps none of the services.
 */
#include "lib/application.hpp"

namespace qm {

namespace {
class EmptyCommandSurface final : public CommandSurface {
public:
  bool dispatch(CommandRequest) override { return false; }
};
}  // namespace

std::unique_ptr<CommandSurface> make_command_surface(AppServices) { return std::make_unique<EmptyCommandSurface>(); }

}  // namespace qm
