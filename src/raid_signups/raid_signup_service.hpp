#pragma once
// The raid sign-up roster's three calls to the guild's web service. The roster is public (asked
// anonymously when no session is stored); deleting and marking attendance need a session, and
// the service decides whether it is an officer's.
#include "auth/credential_store.hpp"
#include "base/maybe_failure.hpp"
#include "base/result.hpp"
#include "raid_signups/raid_roster.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::raid_signups {

// GET {base}/v1/raid-signups.
Result<RaidSignupList> load_raid_signups(auth::CredentialStore& store);

// POST {base}/v1/raid-signups/{id}/delete without a body; any 2xx is success. The error text, if any.
MaybeFailure delete_raid_signup(auth::CredentialStore& store, std::string_view id);

// POST {base}/v1/raid-signups/{id}/attendance with {"attendance": ...}; the updated sign-up.
Result<RaidSignup> mark_raid_attendance(auth::CredentialStore& store, std::string_view id,
                                        const std::string& attendance);

}  // namespace qm::raid_signups
