#pragma once
#include "lib/app_services.hpp"
#include "lib/command_surface.hpp"

#include <memory>

namespace qm {

// Builds the shared state and the command table over the given services. The result lives as
// long as the process runs commands.
std::unique_ptr<CommandSurface> make_command_surface(AppServices services);

}  // namespace qm
