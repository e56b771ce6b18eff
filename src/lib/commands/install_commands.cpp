// The package installation commands: single installs, batches, and the companion add-on update check.
#include "lib/commands/command_registry.hpp"

namespace qm {

void register_install_commands(CommandTable&) {}

}  // namespace qm
