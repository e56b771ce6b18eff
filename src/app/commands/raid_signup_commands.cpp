// The raid sign-up roster: reading it, and the officers' attendance marks and deletions. Each asks
// the web service once on the blocking pool and answers its outcome unchanged.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "base/maybe_failure.hpp"
#include "raid_signups/raid_signup_service.hpp"

#include <string>

namespace qm {
namespace {

Result<raid_signups::RaidSignup> raid_signup_mark_attendance_blocking_job(const std::string& id,
                                                                          const std::string& attendance,
                                                                          CommandContext& context) {
  return raid_signups::mark_raid_attendance(context.services.credentials, id, attendance);
}

MaybeFailure raid_signup_delete_blocking_job(const std::string& id, CommandContext& context) {
  return raid_signups::delete_raid_signup(context.services.credentials, id);
}

}  // namespace

void register_raid_signup_commands(CommandTable& table) {
  table.add("raid_signups", CommandMode::pool, {}, [](const CommandArgs&, CommandContext& context) {
    return answer_result(raid_signups::load_raid_signups(context.services.credentials));
  });

  table.add("raid_signup_mark_attendance", CommandMode::pool, {"id", "attendance"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto id = args.required<std::string>("id");
              const auto attendance = args.required<std::string>("attendance");
              return answer_result(raid_signup_mark_attendance_blocking_job(id, attendance, context));
            });

  table.add("raid_signup_delete", CommandMode::pool, {"id"}, [](const CommandArgs& args, CommandContext& context) {
    const auto id = args.required<std::string>("id");
    if (auto error = raid_signup_delete_blocking_job(id, context)) return answer_error(std::move(*error));
    return answer_null();
  });
}

}  // namespace qm
