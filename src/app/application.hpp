#pragma once
#include "app/app_services.hpp"
#include "app/command_surface.hpp"
#include "common/data_folder_lock.hpp"

#include <memory>

namespace qm {

// Settles what an earlier process left under way, then builds the shared state and the command
// table over the given services. The result keeps the data folder's lock and lives as long as
// the process runs commands, so no command ever runs beside another process's.
std::unique_ptr<CommandSurface> make_command_surface(AppServices services, DataFolderLock held);

}  // namespace qm
