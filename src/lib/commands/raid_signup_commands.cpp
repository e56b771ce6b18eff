// The raid sign-up roster.
#include "lib/commands/command_registry.hpp"

namespace qm {

void register_raid_signup_commands(CommandTable&) {}

}  // namespace qm
