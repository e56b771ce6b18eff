/*
 * Makes the sign-up requests and decodes their answers. Each function builds a method, path,
 * optional body and a short phrase naming the action, and hands them to the shared guild service
 * caller. Loading uses the plain call; deleting and marking use the signed-in one, with their own
 * message for a missing session.
 */
#include "raid_signups/raid_signup_service.hpp"

#include "auth/server_address.hpp"
#include "common/http/url.hpp"
#include "scout/guild_service_request.hpp"

namespace qm::raid_signups {
namespace {

struct AttendanceBody {
  std::string attendance;
};

// The sign-up id goes into one path segment whatever it holds.
std::string signup_path(std::string_view id, std::string_view action) {
  // An id such as "a/b" becomes "a%2Fb", so it cannot add a segment and reach another route.
  return "/v1/raid-signups/" + percent_encode_all(id) + "/" + std::string(action);
}

}  // namespace
}  // namespace qm::raid_signups

namespace qm::json {

// The namespace is closed and reopened because this specialization must stand before
// mark_raid_attendance encodes the body.
template <>
struct Layout<raid_signups::AttendanceBody> {
  static constexpr std::string_view name = "AttendanceBody";
  static constexpr auto fields = std::tuple{field("attendance", &raid_signups::AttendanceBody::attendance)};
};

}  // namespace qm::json

namespace qm::raid_signups {

Result<RaidSignupList> load_raid_signups(auth::CredentialStore& store) {
  return scout::call_guild_service(store, auth::server_base_url(),
                                   {"GET", "/v1/raid-signups", std::nullopt, "loading raid signups"})
      .and_then(scout::decode_guild_answer<RaidSignupList>);
}

MaybeFailure delete_raid_signup(auth::CredentialStore& store, std::string_view id) {
  // The answer's content is dropped; only a failure is returned.
  QM_TRY(scout::call_guild_service_signed_in(store, "Sign in with Discord as an officer to delete signups.",
                                             auth::server_base_url,
                                             {"POST", signup_path(id, "delete"), std::nullopt, "deleting signup"}));
  return std::nullopt;
}

Result<RaidSignup> mark_raid_attendance(auth::CredentialStore& store, std::string_view id,
                                        const std::string& attendance) {
  // Both steps run only on success, so a failed call or decoding comes out as the error.
  return scout::call_guild_service_signed_in(
             store, "Sign in with Discord as an officer to mark attendance.", auth::server_base_url,
             {"POST", signup_path(id, "attendance"), json::encode(AttendanceBody{attendance}), "marking attendance"})
      .and_then(scout::decode_guild_answer<SignupResponse>)
      .transform([](SignupResponse&& answer) { return std::move(answer.signup); });
}

}  // namespace qm::raid_signups
