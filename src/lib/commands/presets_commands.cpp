// Saved-variables presets and the M+ trash setup.
#include "lib/commands/command_registry.hpp"

namespace qm {

void register_presets_commands(CommandTable&) {}

}  // namespace qm
