/*
 * Builds the one table by calling the areas' register functions in turn; their order does not
 * matter, but a name declared by two areas makes the build throw.
 */
#include "app/commands/command_registry.hpp"

namespace qm {

CommandTable build_command_table() {
  CommandTable table;
  register_catalogue_commands(table);
  register_game_folder_commands(table);
  register_readiness_commands(table);
  register_session_commands(table);
  register_install_commands(table);
  register_cleanup_commands(table);
  register_package_source_commands(table);
  register_presets_commands(table);
  register_raid_signup_commands(table);
  register_scout_commands(table);
  register_coach_commands(table);
  register_app_update_commands(table);
  return table;
}

}  // namespace qm
