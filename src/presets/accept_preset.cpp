#include "presets/accept_preset.hpp"

#include "base/maybe_failure.hpp"
#include "common/app_data_dir.hpp"
#include "common/files/file_names.hpp"
#include "common/files/fresh_folder.hpp"
#include "common/files/path_helpers.hpp"
#include "common/os_error.hpp"
#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"
#include "presets/acceptance_recovery.hpp"
#include "presets/acceptance_state.hpp"
#include "presets/account_folders.hpp"
#include "presets/generated_presets.hpp"
#include "presets/preset_validation.hpp"
#include "presets/reminder_script.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace qm::presets {
namespace {

// The add-ons whose SavedVariables an acceptance backs up.
constexpr std::string_view backed_up_addons[] = {kTimelineRemindersAddon};

std::optional<std::string> session_retail_path(AppState& state) {
  return state.with_session([](const SessionState& session) { return session.last_retail_path; });
}

struct AccountCopies {
  // In copying order, as the backup records them.
  std::vector<BackupFile> files;
  // The files no account had yet, which the acceptance will create.
  std::vector<AbsentFile> absent;
  // Each copied file's copy, for the record of the change.
  std::map<std::filesystem::path, std::string> by_path;
};

// Copies each account's SavedVariables files into {backup folder}/{account}/ before anything is
// written and notes the ones that are not there; the copies made, or the first failure's text.
Result<AccountCopies> copy_saved_variables(const std::vector<AccountSavedVariablesDir>& accounts,
                                           const std::filesystem::path& backup_folder) {
  AccountCopies copies;
  for (const AccountSavedVariablesDir& account : accounts) {
    for (const std::string_view addon : backed_up_addons) {
      const std::filesystem::path source = saved_variables_file(account.saved_variables_dir, addon);
      std::error_code error;
      if (!std::filesystem::exists(source, error)) {
        // Only a file known to be absent is recorded so; one that cannot be looked at is left out.
        if (std::filesystem::symlink_status(source, error).type() == std::filesystem::file_type::not_found)
          copies.absent.push_back({std::string(addon), account.account_key, path_text(source)});
        continue;
      }
      const std::filesystem::path account_folder = backup_folder / account.account_key;
      std::filesystem::create_directories(account_folder, error);
      if (error) return Failure{os_error_text(error)};
      const std::filesystem::path copy = account_folder / (std::string(addon) + ".lua");
      QM_TRY(make_backup_copy(source, copy));
      copies.files.push_back({std::string(addon), account.account_key, path_text(source), path_text(copy)});
      copies.by_path.emplace(source, path_text(copy));
    }
  }
  return copies;
}

// An acceptance that cannot end is undone at once from the record just saved; when that fails
// too, the record stays for the next start-up, and its failure is the answer.
std::string abandon_acceptance(std::string failure) {
  if (auto undo_failure = undo_interrupted_acceptance()) return std::move(*undo_failure);
  return failure;
}

std::string with_notice(const std::string& text, const std::optional<std::string>& notice) {
  return notice ? text + " " + *notice : text;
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
  if (!retail_path || (!request.retail_path && retail_path->empty()))
    return Failure{"WoW retail path is not configured."};
  if (wow_is_running(processes)) {
    return Failure{
        "Close World of Warcraft before applying configs. SavedVariables are only reliable while the game "
        "is not running."};
  }
  if (const auto invalid = validate_preset_enforcement(*preset)) {
    return Failure{"preset " + request.preset_id + " validation: " + invalid->message};
  }
  const std::filesystem::path retail_folder(*retail_path);
  // An acceptance an earlier process left under way is undone before this one copies anything.
  QM_TRY(undo_interrupted_acceptance());

  // The id names a folder: a preset id from the server must not lead out of the backups folder,
  // and a second acceptance of the same moment gets a folder of its own.
  const std::filesystem::path backup_folder = QM_TRY(create_fresh_folder(
      app_data_dir() / "Backups/saved-variables", sanitize_file_name(preset->id + "-" + backup_stamp(now_rfc3339()))));
  const std::string backup_id = backup_folder.filename().string();
  const std::vector<AccountSavedVariablesDir> accounts = list_account_saved_variables_dirs(retail_folder);
  AccountCopies copies = QM_TRY(copy_saved_variables(accounts, backup_folder));

  AcceptanceState decisions = load_presets_state();
  decisions.backups.push_back({backup_id, now_rfc3339(), preset->id, preset->version, copies.files, copies.absent});
  const Result<std::string> block =
      accounts.empty()
          ? Result<std::string>(Failure{"No WTF/Account/*/SavedVariables folders were found for this WoW install."})
          : build_reminder_block(*preset, request.audio_cues_enabled);
  if (!block) {
    // Nothing was written: the backup stays recorded, the decisions stay as they were.
    const StateFileWrite saved = QM_TRY(save_presets_state(decisions));
    return Failure{with_notice(block.error(), saved.notice)};
  }

  // No account file is touched before the record of the change is on disk. Each account's new
  // file is then written beside the old one, one account at a time; the record gains their
  // digests; they replace the old ones by rename; and the acceptance is recorded only once every
  // account holds the block. A kill at any moment leaves either the record (undone at the next
  // start) or the accepted preset, and a full disk stops the change before any account holds it.
  decisions.pending_acceptance =
      PendingAcceptance{preset->id, backup_id, change_record(reminder_files(accounts), copies.by_path)};
  const StateFileWrite recorded = QM_TRY(save_presets_state(decisions));
  const auto undone = [&recorded](std::string failure) {
    return Failure{with_notice(abandon_acceptance(std::move(failure)), recorded.notice)};
  };
  StagedSavedVariables staged;
  if (auto failure = stage_reminder_presets_lua(accounts, *block, preset->id, staged))
    return undone(std::move(*failure));
  decisions.pending_acceptance->files = staged.record(copies.by_path);
  if (const Result<StateFileWrite> digests = save_presets_state(decisions); !digests) return undone(digests.error());
  if (auto failure = staged.put_in_place()) return undone(std::move(failure->text));
  decisions.pending_acceptance.reset();
  decisions.accepted.insert_or_assign(preset->id,
                                      AcceptedPreset{preset->id, preset->version, now_rfc3339(), backup_id});
  decisions.declined.erase(preset->id);
  if (const Result<StateFileWrite> accepted = save_presets_state(decisions); !accepted) return undone(accepted.error());

  // The in-game list follows on the next scan when this write fails; the acceptance stands.
  (void)write_generated_presets(retail_folder, visible.presets, visible.toolkit_version, apply_enabled);
  PresetsOverview overview = load_presets_overview(visible.presets);
  overview.notice = recorded.notice;
  return overview;
}

}  // namespace qm::presets
