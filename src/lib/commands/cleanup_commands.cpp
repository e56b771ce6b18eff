// Backups, rollback and retired-item cleanup.
#include "lib/commands/command_registry.hpp"

namespace qm {

void register_cleanup_commands(CommandTable&) {}

}  // namespace qm
