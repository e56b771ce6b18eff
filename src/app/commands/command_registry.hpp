/*
 * Declares a register function for each command area and the function that gathers them into one
 * table. Declaring an area here is not enough: its commands exist for the dispatcher only once
 * build_command_table calls its function too.
 */
#pragma once
#include "app/command_table.hpp"

namespace qm {

// Each area's commands, registered into the one table.
void register_catalogue_commands(CommandTable& table);
void register_game_folder_commands(CommandTable& table);
void register_readiness_commands(CommandTable& table);
void register_session_commands(CommandTable& table);
void register_install_commands(CommandTable& table);
void register_cleanup_commands(CommandTable& table);
void register_package_source_commands(CommandTable& table);
void register_presets_commands(CommandTable& table);
void register_raid_signup_commands(CommandTable& table);
void register_scout_commands(CommandTable& table);
void register_coach_commands(CommandTable& table);
void register_app_update_commands(CommandTable& table);

// The whole command surface.
CommandTable build_command_table();

}  // namespace qm
