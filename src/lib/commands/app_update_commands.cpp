// The application's own update: release check, download, hand-off.
#include "lib/commands/command_registry.hpp"

namespace qm {

void register_app_update_commands(CommandTable&) {}

}  // namespace qm
