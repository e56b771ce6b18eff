/*
 * Builds the command table by handing one and the same table to five registering functions in
 * turn.
 */
#include "lib/commands/command_registry.hpp"

namespace qm {

CommandTable build_command_table() {
  CommandTable table;
  register_dispatcher_commands(table);
  register_catalogue_commands(table);
  register_game_folder_commands(table);
  register_readiness_commands(table);
  register_session_commands(table);
  return table;
}

}  // namespace qm
