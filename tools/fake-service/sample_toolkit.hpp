#pragma once
// The sample server toolkit: a package of every source kind, presets, WeakAuras, retired items
// and an M+ trash file, signed as the real service signs it.
#include "model/toolkit_snapshot.hpp"

#include <cstddef>

namespace fake_service {

// Sets the snapshot's signature to the digest of its full signed form.
void sign_toolkit(qm::ToolkitSnapshot& snapshot);

qm::ToolkitSnapshot sample_toolkit();

// A signed toolkit of `packages` add-on packages and `weakauras` WeakAuras whose import strings
// are `import_bytes` long: the shape of a large guild's server data.
qm::ToolkitSnapshot large_toolkit(std::size_t packages, std::size_t weakauras, std::size_t import_bytes);

}  // namespace fake_service
