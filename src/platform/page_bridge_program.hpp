#pragma once
// The page half of the bridge as the UI build made it (ui/src/native/pageBridge): a classic script
// that defines `quillmarrowPageBridge.installPageBridge(windowLabel)`. Defined by the source the
// build generates from it.
#include <string_view>

namespace qm::platform {

std::string_view page_bridge_program();

}  // namespace qm::platform
