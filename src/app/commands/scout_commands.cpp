// Recruit Scout: its settings file and the snapshot decoder on the command thread; the zone list,
// zone resolution and scoring on the blocking pool, each asking the web service once.
#include "app/commands/command_registry.hpp"
#include "scout/scout_config_file.hpp"
#include "scout/scout_service.hpp"
#include "scout/snapshot_decoding.hpp"

#include <optional>
#include <string>
#include <vector>

namespace qm {

// The config sits under a key of its own, so the command's argument is an object with one "config"
// member rather than the bare config.
struct ScoutSaveConfigArgs {
  scout::ScoutConfig config;
};

struct ScoutDecodeSnapshotArgs {
  std::string text;
};

struct ScoutResolveZoneArgs {
  std::string input;
};

// Wraps the scoring request in the same way, under "request"; the fields inside it are described
// by the request type's own layout, not here.
struct ScoutScoreArgs {
  scout::ScoreRequest request;
};

template <>
struct json::Layout<ScoutSaveConfigArgs> {
  static constexpr std::string_view name = "ScoutSaveConfigArgs";
  static constexpr auto fields = std::tuple{json::field("config", &ScoutSaveConfigArgs::config)};
};

template <>
struct json::Layout<ScoutDecodeSnapshotArgs> {
  static constexpr std::string_view name = "ScoutDecodeSnapshotArgs";
  static constexpr auto fields = std::tuple{json::field("text", &ScoutDecodeSnapshotArgs::text)};
};

template <>
struct json::Layout<ScoutResolveZoneArgs> {
  static constexpr std::string_view name = "ScoutResolveZoneArgs";
  static constexpr auto fields = std::tuple{json::field("input", &ScoutResolveZoneArgs::input)};
};

template <>
struct json::Layout<ScoutScoreArgs> {
  static constexpr std::string_view name = "ScoutScoreArgs";
  static constexpr auto fields = std::tuple{json::field("request", &ScoutScoreArgs::request)};
};

// The split follows what a body needs: the three that use the web service credentials go to the
// pool, and the three that ignore the context stay in the lane. A command that starts to make
// requests should move to the pool, so that it does not hold up the lane.
void register_scout_commands(CommandTable& table) {
  table.add<NoArguments, scout::ScoutConfig>(
      "scout_load_config", CommandMode::lane,
      [](const NoArguments&, CommandContext&) { return scout::load_scout_config(); });

  // Replies with null and not with the stored config, so a caller that wants to see what the file
  // now holds calls scout_load_config.
  table.add<ScoutSaveConfigArgs, NullAnswer>(
      "scout_save_config", CommandMode::lane,
      [](const ScoutSaveConfigArgs& args, CommandContext&) { return scout::save_scout_config_file(args.config); });

  // The snapshot comes in as text in the arguments, so decoding needs neither the session nor the
  // credentials.
  table.add<ScoutDecodeSnapshotArgs, scout::ScoutSnapshot>(
      "scout_decode_snapshot", CommandMode::lane,
      [](const ScoutDecodeSnapshotArgs& args, CommandContext&) { return scout::decode_scout_snapshot(args.text); });

  table.add<NoArguments, std::vector<scout::ZoneSummary>>(
      "scout_zones", CommandMode::pool, [](const NoArguments&, CommandContext& context) {
        return scout::fetch_scout_zones(context.services.credentials);
      });

  // The optional answer lets the body say that there is no zone without failing, so callers handle
  // an empty answer separately from an error.
  table.add<ScoutResolveZoneArgs, std::optional<scout::ResolvedZone>>(
      "scout_resolve_zone", CommandMode::pool, [](const ScoutResolveZoneArgs& args, CommandContext& context) {
        return scout::resolve_scout_zone(context.services.credentials, args.input);
      });

  table.add<ScoutScoreArgs, scout::ScoreResponse>(
      "scout_score", CommandMode::pool, [](const ScoutScoreArgs& args, CommandContext& context) {
        return scout::score_applicants(context.services.credentials, args.request);
      });
}

}  // namespace qm
