// The raid coach: session, questions, lists, event streams and export.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "coach/coach_endpoints.hpp"
#include "coach/coach_stream_jobs.hpp"
#include "coach/findings_export.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

CommandAnswer answer_outcome(const MaybeFailure& error) { return error ? answer_error(*error) : answer_null(); }

auth::CredentialStore& credentials(CommandContext& context) { return context.services.credentials; }

}  // namespace

void register_coach_commands(CommandTable& table) {
  table.add("coach_start_session", CommandLane::coach_session, {"guildSlug"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto guild_slug = args.required<std::string>("guildSlug");
              return answer_result(coach::coach_start_session_request(credentials(context), guild_slug));
            });

  table.add("coach_stop_session", CommandLane::coach_session, {"guildSlug"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto guild_slug = args.required<std::string>("guildSlug");
              return answer_outcome(coach::coach_stop_session_request(credentials(context), guild_slug));
            });

  table.add("coach_ask", CommandMode::pool, {"guildSlug", "text"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto guild_slug = args.required<std::string>("guildSlug");
              const auto text = args.required<std::string>("text");
              return answer_result(coach::coach_ask_request(credentials(context), guild_slug, text));
            });

  table.add("coach_clear", CommandMode::pool, {"guildSlug"}, [](const CommandArgs& args, CommandContext& context) {
    const auto guild_slug = args.required<std::string>("guildSlug");
    return answer_outcome(coach::coach_clear_request(credentials(context), guild_slug));
  });

  // The lists only read the service: the polls run beside each other and beside every other command.
  table.add("coach_list_findings", CommandMode::pool, {"guildSlug", "sinceMs?"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto guild_slug = args.required<std::string>("guildSlug");
              const auto since_ms = args.optional<std::int64_t>("sinceMs");
              return answer_result(coach::coach_list_findings_request(credentials(context), guild_slug, since_ms));
            });

  table.add("coach_list_activity", CommandMode::pool, {"guildSlug", "sinceMs?"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto guild_slug = args.required<std::string>("guildSlug");
              const auto since_ms = args.optional<std::int64_t>("sinceMs");
              return answer_result(coach::coach_list_activity_request(credentials(context), guild_slug, since_ms));
            });

  table.add("coach_list_dossiers", CommandMode::pool, {"guildSlug", "limit?"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto guild_slug = args.required<std::string>("guildSlug");
              const auto limit = args.optional<std::int64_t>("limit");
              return answer_result(coach::coach_list_dossiers_request(credentials(context), guild_slug, limit));
            });

  table.add("coach_list_guild_reports", CommandMode::pool, {"guildSlug", "limit?"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto guild_slug = args.required<std::string>("guildSlug");
              const auto limit = args.optional<std::uint32_t>("limit");
              return answer_result(coach::coach_list_guild_reports_request(credentials(context), guild_slug, limit));
            });

  table.add("coach_list_report_fights", CommandMode::pool, {"reportCode"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto report_code = args.required<std::string>("reportCode");
              return answer_result(coach::coach_list_report_fights_request(credentials(context), report_code));
            });

  table.add("coach_start_event_streams", CommandMode::lane, {"guildSlug"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto guild_slug = args.required<std::string>("guildSlug");
              return answer_outcome(coach::coach_start_event_streams_body(context.services.events, credentials(context),
                                                                          context.state.coach_stream_generation,
                                                                          guild_slug, context.run_long_job));
            });

  table.add("coach_stop_event_streams", CommandMode::lane, {}, [](const CommandArgs&, CommandContext& context) {
    context.state.coach_stream_generation.fetch_add(1);
    return answer_null();
  });

  table.add("coach_export_findings", CommandMode::lane, {"path", "guildSlug", "findings"},
            [](const CommandArgs& args, CommandContext&) {
              const auto path = args.required<std::string>("path");
              const auto guild_slug = args.required<std::string>("guildSlug");
              const auto findings = args.required<std::vector<coach::CoachFinding>>("findings");
              return answer_outcome(coach::coach_export_findings(path, guild_slug, findings));
            });
}

}  // namespace qm
