#include "presets/mplus_trash_setup.hpp"

#include "base/maybe_failure.hpp"
#include "common/files/case_insensitive_path.hpp"
#include "common/files/fresh_folder.hpp"
#include "common/files/path_helpers.hpp"
#include "common/os_error.hpp"
#include "install/backups/install_backups.hpp"
#include "presets/account_folders.hpp"
#include "presets/mplus_trash_files.hpp"
#include "presets/mplus_trash_journal.hpp"
#include "presets/saved_variables_change.hpp"

#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace qm::presets {
namespace {

struct ChosenSet {
  std::vector<MplusTrashFile> files;
  std::string source;
};

Result<ChosenSet> choose_file_set(const std::filesystem::path& resource_dir,
                                  const std::vector<MplusTrashSavedVariable>& synced_entries) {
  std::vector<MplusTrashFile> synced = synced_mplus_trash_files(synced_entries);
  if (!synced.empty()) return ChosenSet{std::move(synced), "synced"};
  const std::optional<std::filesystem::path> folder = bundled_mplus_trash_folder(resource_dir);
  if (!folder) {
    return Failure{
        "Bundled M+ trash SavedVariables were not found in the app resources, and the synced toolkit "
        "snapshot did not include any."};
  }
  return read_bundled_mplus_trash_files(*folder).transform([](std::vector<MplusTrashFile>&& bundled) {
    return ChosenSet{std::move(bundled), "bundled"};
  });
}

// One run's copies of the files it replaces, all taken before the first write, each target once,
// so a file the run writes twice is kept as it was before the run. The run's folder is claimed
// on the first copy and is never one an earlier run wrote into.
class RunBackups {
 public:
  RunBackups() : name_("mplus-trash-setup-" + install::backup_timestamp()) {}

  // Copies the target aside when it exists and has not been copied yet; the message on failure.
  MaybeFailure keep(const std::string& account_key, const std::filesystem::path& target) {
    if (copies_.contains(target)) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(target, error)) return std::nullopt;
    if (auto failure = claim_folder()) return Failure{"Backing up " + path_text(target) + " failed: " + *failure};
    const std::filesystem::path copy = *folder_ / (account_key.empty() ? "Account" : account_key) /
                                       (target.has_filename() ? target.filename() : "savedvariable.lua");
    std::filesystem::create_directories(copy.parent_path(), error);
    if (error) return Failure{"Backing up " + path_text(target) + " failed: " + os_error_text(error)};
    if (auto failure = make_backup_copy(target, copy)) {
      return Failure{"Backing up " + path_text(target) + " failed: " + *failure};
    }
    copies_.emplace(target, path_text(copy));
    return std::nullopt;
  }

  std::uint64_t count() const { return copies_.size(); }
  const std::map<std::filesystem::path, std::string>& copies() const { return copies_; }

 private:
  MaybeFailure claim_folder() {
    if (folder_) return std::nullopt;
    folder_ = QM_TRY(create_fresh_folder(install::backups_dir(), name_));
    return std::nullopt;
  }

  std::string name_;
  std::optional<std::filesystem::path> folder_;
  std::map<std::filesystem::path, std::string> copies_;
};

// One file of the set as it goes into one account.
struct TrashTarget {
  std::filesystem::path path;
  std::string_view content;
};

MaybeFailure stage_target(const TrashTarget& target, StagedSavedVariables& staged) {
  std::error_code error;
  std::filesystem::create_directories(target.path.parent_path(), error);
  if (error) return Failure{"Could not create " + path_text(target.path.parent_path()) + ": " + os_error_text(error)};
  const std::string_view pieces[] = {target.content};
  if (auto failed = staged.stage(target.path, pieces))
    return Failure{"Writing " + path_text(target.path) + " failed: " + *failed};
  return std::nullopt;
}

std::string undo_failure(const std::string& failure) { return "Undoing the M+ trash setup failed: " + failure; }

// A run that cannot end is undone at once from its record; the message says why it stopped, or
// why the undo did not succeed (its record then stays for the next start-up).
std::string abandon_setup(std::string message) {
  if (auto failure = undo_interrupted_mplus_trash_setup()) return undo_failure(*failure);
  return message;
}

// Runs one at a time: two at once would interleave their writes and their records.
std::mutex run_mutex;

}  // namespace

MplusTrashResult apply_mplus_trash(const std::filesystem::path& retail_folder,
                                   const std::filesystem::path& resource_dir,
                                   const std::vector<MplusTrashSavedVariable>& synced_entries) {
  const std::lock_guard<std::mutex> one_run(run_mutex);
  const Result<ChosenSet> chosen = choose_file_set(resource_dir, synced_entries);
  if (!chosen) return mplus_trash_failure(chosen.error());

  const std::vector<AccountSavedVariablesDir> accounts = list_account_saved_variables_dirs(retail_folder);
  if (accounts.empty()) {
    return mplus_trash_failure(
        "No WTF/Account/*/SavedVariables folders were found. Launch WoW once before applying M+ trash setup.");
  }
  // A run an earlier process left under way is undone before this one copies anything.
  if (auto failure = undo_interrupted_mplus_trash_setup()) return mplus_trash_failure(undo_failure(*failure));

  RunBackups backups;
  std::vector<TrashTarget> targets;
  for (const AccountSavedVariablesDir& account : accounts) {
    for (const MplusTrashFile& file : chosen->files) {
      // The game matches file names ignoring case: replace its file rather than add a twin.
      TrashTarget target{resolve_ignoring_case(account.saved_variables_dir, file.file_name), file.content};
      if (auto failed = backups.keep(account.account_key, target.path)) return mplus_trash_failure(std::move(*failed));
      targets.push_back(std::move(target));
    }
  }
  // No account file is touched before the record of the whole run is on disk; every file of the
  // set is written beside its target before the first one replaces it, so a full disk stops the
  // run before any account holds the set.
  std::vector<std::filesystem::path> paths;
  paths.reserve(targets.size());
  for (const TrashTarget& target : targets) paths.push_back(target.path);
  if (auto failed = record_mplus_trash_setup(change_record(paths, backups.copies()))) {
    return mplus_trash_failure("Recording the M+ trash setup failed: " + *failed);
  }
  StagedSavedVariables staged;
  for (const TrashTarget& target : targets) {
    if (auto failed = stage_target(target, staged)) return mplus_trash_failure(abandon_setup(std::move(*failed)));
  }
  if (auto failed = record_mplus_trash_setup(staged.record(backups.copies()))) {
    return mplus_trash_failure(abandon_setup("Recording the M+ trash setup failed: " + *failed));
  }
  if (auto failed = staged.put_in_place()) {
    return mplus_trash_failure(abandon_setup("Writing " + path_text(failed->path) + " failed: " + failed->text));
  }
  if (auto failed = finish_mplus_trash_setup()) {
    return mplus_trash_failure(abandon_setup("Recording the M+ trash setup failed: " + *failed));
  }

  const std::uint64_t account_count = accounts.size();
  std::string message = "Wrote " + chosen->source + " M+ trash SavedVariables to " + std::to_string(account_count) +
                        " account folder" + (account_count == 1 ? "" : "s") + ". Restart WoW to load the new settings.";
  return {true, std::move(message), account_count, targets.size(), backups.count(), chosen->source};
}

}  // namespace qm::presets
