#include "presets/accept_preset.hpp"

#include "common/app_data_dir.hpp"
#include "common/file_names.hpp"
#include "common/os_error.hpp"
#include "common/path_helpers.hpp"
#include "common/rfc3339.hpp"
#include "common/text.hpp"
#include "presets/account_folders.hpp"
#include "presets/acceptance_state.hpp"
#include "presets/generated_presets.hpp"
#include "presets/preset_validation.hpp"
#include "presets/reminder_script.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qm::presets {
namespace {

// The add-ons whose SavedVariables an acceptance backs up.
constexpr std::string_view backed_up_addons[] = {timeline_reminders_addon};

std::optional<std::string> session_retail_path(AppState& state) {
  return state.with_session([](const SessionState& session) { return session.last_retail_path; });
}

// Copies each account's SavedVariables files into {backup folder}/{account}/; the records of the
// copies made, or the first failure's text.
Result<std::vector<BackupFile>> copy_saved_variables(const std::filesystem::path& retail_folder,
                                                     const std::filesystem::path& backup_folder) {
  std::vector<BackupFile> files;
  for (const AccountSavedVariablesDir& account : list_account_saved_variables_dirs(retail_folder)) {
    for (const std::string_view addon : backed_up_addons) {
      const std::filesystem::path source = saved_variables_file(account.saved_variables_dir, addon);
      std::error_code error;
      if (!std::filesystem::exists(source, error)) continue;
      const std::filesystem::path account_folder = backup_folder / account.account_key;
      std::filesystem::create_directories(account_folder, error);
      if (error) return Failure{os_error_text(error)};
      const std::filesystem::path copy = account_folder / (std::string(addon) + ".lua");
      std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing, error);
      if (error) return Failure{os_error_text(error)};
      files.push_back({std::string(addon), account.account_key, path_text(source), path_text(copy)});
    }
  }
  return files;
}

// The accepted and declined entries of one preset as they were before the acceptance changed them.
struct EarlierDecisions {
  std::optional<AcceptedPreset> accepted;
  std::optional<DeclinedPreset> declined;
};

template <class Map>
auto entry_of(const Map& map, const std::string& id) -> std::optional<typename Map::mapped_type> {
  const auto found = map.find(id);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> put_back(AcceptanceState state, const std::string& id, const EarlierDecisions& earlier) {
  if (earlier.accepted) {
    state.accepted.insert_or_assign(id, *earlier.accepted);
  } else {
    state.accepted.erase(id);
  }
  if (earlier.declined) state.declined.insert_or_assign(id, *earlier.declined);
  return save_presets_state(state);
}

}  // namespace

std::string backup_stamp(std::string_view rfc3339_time) {
  std::string stamp(rfc3339_time);
  std::replace(stamp.begin(), stamp.end(), ':', '-');
  std::replace(stamp.begin(), stamp.end(), '.', '-');
  return replace_all(stamp, "+00-00", "Z");
}

Result<PresetsOverview> accept_preset(const VisiblePresets& visible, const AcceptPresetRequest& request,
                                      AppState& state, ProcessList& processes, bool apply_enabled) {
  const PresetDefinition* preset = find_visible_preset(visible, request.preset_id);
  if (!preset) {
    return Failure{"Config " + request.preset_id + " requires a higher Discord tier than your account currently has."};
  }
  // A given folder is used as given, even empty; only its absence falls back to the last scan's.
  const std::optional<std::string> retail_path = request.retail_path ? request.retail_path : session_retail_path(state);
  if (!retail_path || (!request.retail_path && retail_path->empty())) return Failure{"WoW retail path is not configured."};
  if (wow_is_running(processes)) {
    return Failure{"Close World of Warcraft before applying configs. SavedVariables are only reliable while the game "
                   "is not running."};
  }
  if (const auto invalid = validate_preset_enforcement(*preset)) {
    return Failure{"preset " + request.preset_id + " validation: " + invalid->message};
  }
  const std::filesystem::path retail_folder(*retail_path);

  // The id names a folder: a preset id from the server must not lead out of the backups folder.
  const std::string backup_id = sanitize_file_name(preset->id + "-" + backup_stamp(now_rfc3339()));
  const std::filesystem::path backup_folder = app_data_dir() / "Backups/saved-variables" / backup_id;
  std::error_code error;
  std::filesystem::create_directories(backup_folder, error);
  if (error) return Failure{os_error_text(error)};
  Result<std::vector<BackupFile>> files = copy_saved_variables(retail_folder, backup_folder);
  if (!files) return Failure{files.error()};
  PresetBackup backup{backup_id, now_rfc3339(), preset->id, preset->version, std::move(*files)};

  AcceptanceState accepted_state = load_presets_state();
  const EarlierDecisions earlier{entry_of(accepted_state.accepted, preset->id),
                                 entry_of(accepted_state.declined, preset->id)};
  accepted_state.backups.push_back(std::move(backup));
  accepted_state.accepted.insert_or_assign(preset->id, AcceptedPreset{preset->id, preset->version, now_rfc3339(), backup_id});
  accepted_state.declined.erase(preset->id);
  if (auto failure = save_presets_state(accepted_state)) return Failure{std::move(*failure)};

  const std::vector<AccountSavedVariablesDir> accounts = list_account_saved_variables_dirs(retail_folder);
  const Result<std::size_t> written =
      accounts.empty() ? Result<std::size_t>(Failure{"No WTF/Account/*/SavedVariables folders were found for this WoW install."})
                       : build_reminder_presets_lua(accounts, *preset, request.audio_cues_enabled);
  if (!written) {
    if (auto failure = put_back(std::move(accepted_state), preset->id, earlier)) return Failure{std::move(*failure)};
    return Failure{written.error()};
  }

  // The in-game list follows on the next scan when this write fails; the acceptance stands.
  (void)write_generated_presets(retail_folder, visible.presets, visible.toolkit_version, apply_enabled);
  return load_presets_overview(visible.presets);
}

}  // namespace qm::presets
