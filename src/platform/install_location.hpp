#pragma once
// Where an installed copy of the app lives. `cmake --install` and the installer lay it out as
// {prefix}/lib/quillmarrow/{tree}/quillmarrow with {prefix}/lib/quillmarrow/current naming the
// tree in use, and its resources beside the executable.
#include <filesystem>
#include <optional>

namespace qm::platform {

// The prefix of the running executable when it lies in an installed tree; nothing for a build
// folder or a copy placed anywhere else.
std::optional<std::filesystem::path> installed_prefix();

}  // namespace qm::platform
