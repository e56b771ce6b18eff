// The raid coach: session, questions, lists, event streams and export.
#include "app/commands/command_registry.hpp"
#include "coach/coach_endpoints.hpp"
#include "coach/coach_stream_jobs.hpp"
#include "coach/findings_export.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// Shared by the commands that need only the guild: starting and stopping the session, clearing,
// and starting the event streams.
struct GuildSlugArgs {
  std::string guild_slug;
};

struct CoachAskArgs {
  std::string guild_slug;
  std::string text;
};

// The findings and activity since a time (milliseconds since the epoch).
struct CoachSinceArgs {
  std::string guild_slug;
  // Milliseconds need 64 bits: a time such as 1700000000000 is far over the 4294967295 that 32
  // bits can hold. When absent, it is passed on as absent.
  std::optional<std::int64_t> since_ms;
};

struct CoachDossiersArgs {
  std::string guild_slug;
  // Signed, so the type can hold a negative number, unlike the limit of CoachGuildReportsArgs,
  // which covers 0 to 4294967295. No range is checked here.
  std::optional<std::int64_t> limit;
};

struct CoachGuildReportsArgs {
  std::string guild_slug;
  std::optional<std::uint32_t> limit;
};

// The fights are asked for by report code alone, so no guild is read.
struct CoachReportFightsArgs {
  std::string report_code;
};

// The page sends the findings it wants written; the export is given no credentials and works from
// this list.
struct CoachExportFindingsArgs {
  std::string path;
  std::string guild_slug;
  std::vector<coach::CoachFinding> findings;
};

template <>
struct json::Layout<GuildSlugArgs> {
  static constexpr std::string_view name = "GuildSlugArgs";
  static constexpr auto fields = std::tuple{json::field("guildSlug", &GuildSlugArgs::guild_slug)};
};

template <>
struct json::Layout<CoachAskArgs> {
  static constexpr std::string_view name = "CoachAskArgs";
  static constexpr auto fields =
      std::tuple{json::field("guildSlug", &CoachAskArgs::guild_slug), json::field("text", &CoachAskArgs::text)};
};

// Used by both coach_list_findings and coach_list_activity, so a change of key here changes the
// arguments of both.
template <>
struct json::Layout<CoachSinceArgs> {
  static constexpr std::string_view name = "CoachSinceArgs";
  static constexpr auto fields = std::tuple{json::field("guildSlug", &CoachSinceArgs::guild_slug),
                                            json::field("sinceMs", &CoachSinceArgs::since_ms)};
};

template <>
struct json::Layout<CoachDossiersArgs> {
  static constexpr std::string_view name = "CoachDossiersArgs";
  static constexpr auto fields = std::tuple{json::field("guildSlug", &CoachDossiersArgs::guild_slug),
                                            json::field("limit", &CoachDossiersArgs::limit)};
};

template <>
struct json::Layout<CoachGuildReportsArgs> {
  static constexpr std::string_view name = "CoachGuildReportsArgs";
  static constexpr auto fields = std::tuple{json::field("guildSlug", &CoachGuildReportsArgs::guild_slug),
                                            json::field("limit", &CoachGuildReportsArgs::limit)};
};

template <>
struct json::Layout<CoachReportFightsArgs> {
  static constexpr std::string_view name = "CoachReportFightsArgs";
  static constexpr auto fields = std::tuple{json::field("reportCode", &CoachReportFightsArgs::report_code)};
};

template <>
struct json::Layout<CoachExportFindingsArgs> {
  static constexpr std::string_view name = "CoachExportFindingsArgs";
  static constexpr auto fields = std::tuple{json::field("path", &CoachExportFindingsArgs::path),
                                            json::field("guildSlug", &CoachExportFindingsArgs::guild_slug),
                                            json::field("findings", &CoachExportFindingsArgs::findings)};
};

void register_coach_commands(CommandTable& table) {
  // Start and stop share a lane of their own: a stop sent after a start runs once the start has
  // ended, and a slow service does not hold up the commands of the local lane.
  table.add<GuildSlugArgs, coach::CoachSessionInfo>(
      "coach_start_session", CommandLane::coach_session, [](const GuildSlugArgs& args, CommandContext& context) {
        return coach::coach_start_session_request(context.services.credentials, args.guild_slug);
      });

  table.add<GuildSlugArgs, NullAnswer>(
      "coach_stop_session", CommandLane::coach_session, [](const GuildSlugArgs& args, CommandContext& context) {
        return coach::coach_stop_session_request(context.services.credentials, args.guild_slug);
      });

  // Two asks on the pool may overtake each other. A caller that needs them in order, or a clear
  // after an ask, waits for the first answer before it sends the next.
  table.add<CoachAskArgs, coach::CoachAskAccepted>(
      "coach_ask", CommandMode::pool, [](const CoachAskArgs& args, CommandContext& context) {
        return coach::coach_ask_request(context.services.credentials, args.guild_slug, args.text);
      });

  table.add<GuildSlugArgs, NullAnswer>(
      "coach_clear", CommandMode::pool, [](const GuildSlugArgs& args, CommandContext& context) {
        return coach::coach_clear_request(context.services.credentials, args.guild_slug);
      });

  // The lists only read the service: the polls run beside each other and beside every other command.
  table.add<CoachSinceArgs, coach::CoachFindingsPage>(
      "coach_list_findings", CommandMode::pool, [](const CoachSinceArgs& args, CommandContext& context) {
        return coach::coach_list_findings_request(context.services.credentials, args.guild_slug, args.since_ms);
      });

  table.add<CoachSinceArgs, coach::CoachActivityPage>(
      "coach_list_activity", CommandMode::pool, [](const CoachSinceArgs& args, CommandContext& context) {
        return coach::coach_list_activity_request(context.services.credentials, args.guild_slug, args.since_ms);
      });

  table.add<CoachDossiersArgs, coach::CoachDossierPage>(
      "coach_list_dossiers", CommandMode::pool, [](const CoachDossiersArgs& args, CommandContext& context) {
        // A missing limit goes through as missing; no default is set here.
        return coach::coach_list_dossiers_request(context.services.credentials, args.guild_slug, args.limit);
      });

  table.add<CoachGuildReportsArgs, coach::CoachGuildReportsPage>(
      "coach_list_guild_reports", CommandMode::pool, [](const CoachGuildReportsArgs& args, CommandContext& context) {
        return coach::coach_list_guild_reports_request(context.services.credentials, args.guild_slug, args.limit);
      });

  table.add<CoachReportFightsArgs, coach::CoachReportFightsPage>(
      "coach_list_report_fights", CommandMode::pool, [](const CoachReportFightsArgs& args, CommandContext& context) {
        return coach::coach_list_report_fights_request(context.services.credentials, args.report_code);
      });

  // Runs in the local lane, but only to set the streams going: context.run_long_job puts them on
  // the blocking pool and keeps a way to end each one, so the command need not stay in its lane
  // while they run.
  table.add<GuildSlugArgs, NullAnswer>(
      "coach_start_event_streams", CommandMode::lane, [](const GuildSlugArgs& args, CommandContext& context) {
        return coach::coach_start_event_streams(context.services.events, context.services.credentials,
                                                context.run.coach_streams, args.guild_slug, context.run_long_job);
      });

  // Same lane as the start, so a stop sent after a start cannot overtake it.
  table.add<NoArguments, NullAnswer>("coach_stop_event_streams", CommandMode::lane,
                                     [](const NoArguments&, CommandContext& context) {
                                       // Counting up, say from 4 to 5, is the whole stop: the
                                       // start is given this same counter for its streams. Nothing
                                       // here waits for them, so the answer can arrive while a
                                       // stream's job is still running.
                                       context.run.coach_streams.fetch_add(1);
                                       // nullptr is the null answer itself; this body has no
                                       // failure of its own to report.
                                       return nullptr;
                                     });

  // Works in the local lane, so two exports never write at the same time, and the polls on the
  // pool do not hold one up.
  table.add<CoachExportFindingsArgs, NullAnswer>(
      "coach_export_findings", CommandMode::lane, [](const CoachExportFindingsArgs& args, CommandContext&) {
        return coach::coach_export_findings(args.path, args.guild_slug, args.findings);
      });
}

}  // namespace qm
