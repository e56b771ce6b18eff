// The raid coach: session, questions, lists, event streams and export.
#include "lib/commands/command_registry.hpp"

namespace qm {

void register_coach_commands(CommandTable&) {}

}  // namespace qm
