#include "auth/role_freshness.hpp"

#include "common/time/rfc3339.hpp"

namespace qm::auth {

bool roles_are_stale(std::string_view state, const std::optional<std::string>& last_resolved_at,
                     std::chrono::system_clock::time_point now) {
  if (!last_resolved_at) return state == "signed-in";
  const auto resolved = parse_rfc3339(*last_resolved_at);
  if (!resolved) return true;
  // Two nanosecond instants some 292 years apart have a difference no 64 bits hold, so the age is
  // measured by moving `now` back; a `now` too early to move back has nothing older than the age.
  using Instant = std::chrono::system_clock::time_point;
  if (now < Instant::min() + ROLE_REFRESH_AGE) return false;
  return *resolved < now - ROLE_REFRESH_AGE;
}

}  // namespace qm::auth
