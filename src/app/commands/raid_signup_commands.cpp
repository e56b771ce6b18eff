// The raid sign-up roster: reading it, and the officers' attendance marks and deletions. Each asks
// the web service once on the blocking pool and answers its outcome unchanged.
#include "app/commands/command_registry.hpp"
#include "raid_signups/raid_signup_service.hpp"

#include <string>

namespace qm {

// Both members are plain text handed to mark_raid_attendance as they arrived; an empty or unknown
// attendance word is not turned away at this level.
struct RaidSignupAttendanceArgs {
  std::string id;
  std::string attendance;
};

struct RaidSignupDeleteArgs {
  std::string id;
};

template <>
struct json::Layout<RaidSignupAttendanceArgs> {
  static constexpr std::string_view name = "RaidSignupAttendanceArgs";
  static constexpr auto fields = std::tuple{json::field("id", &RaidSignupAttendanceArgs::id),
                                            json::field("attendance", &RaidSignupAttendanceArgs::attendance)};
};

template <>
struct json::Layout<RaidSignupDeleteArgs> {
  static constexpr std::string_view name = "RaidSignupDeleteArgs";
  static constexpr auto fields = std::tuple{json::field("id", &RaidSignupDeleteArgs::id)};
};

// The three bodies use the credentials from the context and leave context.state alone, so a roster
// change is not recorded in the session here.
void register_raid_signup_commands(CommandTable& table) {
  table.add<NoArguments, raid_signups::RaidSignupList>(
      "raid_signups", CommandMode::pool, [](const NoArguments&, CommandContext& context) {
        return raid_signups::load_raid_signups(context.services.credentials);
      });

  // The answer is the single marked sign-up, not the roster, so a caller holding the list updates
  // that one entry or loads the list again.
  table.add<RaidSignupAttendanceArgs, raid_signups::RaidSignup>(
      "raid_signup_mark_attendance", CommandMode::pool,
      [](const RaidSignupAttendanceArgs& args, CommandContext& context) {
        return raid_signups::mark_raid_attendance(context.services.credentials, args.id, args.attendance);
      });

  // Success carries no data: the caller already has the id and removes the entry from its own
  // list.
  table.add<RaidSignupDeleteArgs, NullAnswer>(
      "raid_signup_delete", CommandMode::pool, [](const RaidSignupDeleteArgs& args, CommandContext& context) {
        return raid_signups::delete_raid_signup(context.services.credentials, args.id);
      });
}

}  // namespace qm
