#pragma once
// When a signed-in viewer's guild roles are old enough to ask the web service again.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qm::auth {

// Roles resolved at most this long ago are fresh; exactly this long still counts as fresh.
inline constexpr std::chrono::seconds ROLE_REFRESH_AGE{43'200};

// True when a viewer with this state and last role resolution should have its roles refreshed at `now`.
bool roles_are_stale(std::string_view state, const std::optional<std::string>& last_resolved_at,
                     std::chrono::system_clock::time_point now);

}  // namespace qm::auth
