// Package sources: opening a package's page and resolving the latest versions.
#include "lib/commands/command_registry.hpp"

namespace qm {

void register_package_source_commands(CommandTable&) {}

}  // namespace qm
