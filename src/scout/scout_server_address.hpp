#pragma once
// Where Recruit Scout's requests go. Unlike the session's base address it cuts a toolkit address
// before its first "/v1/" and, without one, falls back to the built-in address.
#include <string>

namespace qm::scout {

// QUILLMARROW_SERVER_URL (trimmed, trailing "/" removed) when something is left; else the part of
// QUILLMARROW_TOOLKIT_URL (trimmed, trailing "/" removed) before its first "/v1/", even when
// empty; else the built-in address.
std::string scout_server_base_url();

}  // namespace qm::scout
