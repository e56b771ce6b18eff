// Recruit Scout: settings, snapshots, zones and scoring.
#include "lib/commands/command_registry.hpp"

namespace qm {

void register_scout_commands(CommandTable&) {}

}  // namespace qm
