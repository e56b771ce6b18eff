// Recruit Scout: its settings file and the snapshot decoder on the command thread; the zone list,
// zone resolution and scoring on the blocking pool, each asking the web service once.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "scout/scout_config_file.hpp"
#include "scout/scout_service.hpp"
#include "scout/snapshot_decoding.hpp"
#include "scout/zone_resolution.hpp"

#include <optional>
#include <string>

namespace qm {
namespace {

// The zone list comes first: without it nothing is resolved, not even "latest".
Result<std::optional<scout::ResolvedZone>> scout_resolve_zone_blocking_job(const std::string& input,
                                                                           CommandContext& context) {
  return scout::fetch_scout_zones(context.services.credentials)
      .transform(
          [&input](const std::vector<scout::ZoneSummary>& zones) { return scout::resolve_zone_input(input, zones); });
}

Result<scout::ScoreResponse> scout_score_blocking_job(const scout::ScoreRequest& request, CommandContext& context) {
  return scout::score_applicants(context.services.credentials, request);
}

}  // namespace

void register_scout_commands(CommandTable& table) {
  table.add("scout_load_config", CommandMode::lane, {},
            [](const CommandArgs&, CommandContext&) { return answer_value(scout::load_scout_config()); });

  table.add("scout_save_config", CommandMode::lane, {"config"}, [](const CommandArgs& args, CommandContext&) {
    const auto config = args.required<scout::ScoutConfig>("config");
    if (auto error = scout::save_scout_config_file(config)) return answer_error(std::move(*error));
    return answer_null();
  });

  table.add("scout_decode_snapshot", CommandMode::lane, {"text"}, [](const CommandArgs& args, CommandContext&) {
    const auto text = args.required<std::string>("text");
    return answer_result(scout::decode_scout_snapshot(text));
  });

  table.add("scout_zones", CommandMode::pool, {}, [](const CommandArgs&, CommandContext& context) {
    return answer_result(scout::fetch_scout_zones(context.services.credentials));
  });

  table.add("scout_resolve_zone", CommandMode::pool, {"input"}, [](const CommandArgs& args, CommandContext& context) {
    const auto input = args.required<std::string>("input");
    return answer_result(scout_resolve_zone_blocking_job(input, context));
  });

  table.add("scout_score", CommandMode::pool, {"request"}, [](const CommandArgs& args, CommandContext& context) {
    const auto request = args.required<scout::ScoreRequest>("request");
    return answer_result(scout_score_blocking_job(request, context));
  });
}

}  // namespace qm
