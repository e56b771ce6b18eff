#include "presets/mplus_trash_setup.hpp"

#include "common/case_insensitive_path.hpp"
#include "common/local_time.hpp"
#include "common/os_error.hpp"
#include "common/path_helpers.hpp"
#include "common/safe_file_write.hpp"
#include "install/install_backups.hpp"
#include "presets/account_folders.hpp"
#include "presets/mplus_trash_files.hpp"

#include <chrono>
#include <set>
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
    return Failure{"Bundled M+ trash SavedVariables were not found in the app resources, and the synced toolkit "
                   "snapshot did not include any."};
  }
  Result<std::vector<MplusTrashFile>> bundled = read_bundled_mplus_trash_files(*folder);
  if (!bundled) return Failure{bundled.error()};
  return ChosenSet{std::move(*bundled), "bundled"};
}

// One run's copies of the files it replaces: each target is copied before the run first writes
// it, so a file the run writes twice is kept as it was before the run.
class RunBackups {
public:
  RunBackups()
      : folder_(install::backups_dir() /
                ("mplus-trash-setup-" + format_folder_stamp(std::chrono::system_clock::now()))) {}

  // Copies the target aside when it exists and this run has not touched it yet; the error text
  // on failure.
  std::optional<std::string> keep(const std::string& account_key, const std::filesystem::path& target) {
    if (!visited_.insert(target).second) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(target, error)) return std::nullopt;
    const std::filesystem::path copy = folder_ / (account_key.empty() ? "Account" : account_key) /
                                       (target.has_filename() ? target.filename() : "savedvariable.lua");
    std::filesystem::create_directories(copy.parent_path(), error);
    if (!error) std::filesystem::copy_file(target, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return "Backing up " + path_text(target) + " failed: " + os_error_text(error);
    ++count_;
    return std::nullopt;
  }

  std::uint64_t count() const { return count_; }

private:
  std::filesystem::path folder_;
  std::set<std::filesystem::path> visited_;
  std::uint64_t count_ = 0;
};

std::optional<std::string> write_target(const std::filesystem::path& target, const std::string& content) {
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  if (error) return "Could not create " + path_text(target.parent_path()) + ": " + os_error_text(error);
  if (auto failed = write_file_atomically(target, content, MissingFolders::fail)) {
    return "Writing " + path_text(target) + " failed: " + *failed;
  }
  return std::nullopt;
}

}  // namespace

MplusTrashResult apply_mplus_trash_body(const std::filesystem::path& retail_folder,
                                        const std::filesystem::path& resource_dir,
                                        const std::vector<MplusTrashSavedVariable>& synced_entries) {
  const Result<ChosenSet> chosen = choose_file_set(resource_dir, synced_entries);
  if (!chosen) return mplus_trash_failure(chosen.error());

  const std::vector<AccountSavedVariablesDir> accounts = list_account_saved_variables_dirs(retail_folder);
  if (accounts.empty()) {
    return mplus_trash_failure(
        "No WTF/Account/*/SavedVariables folders were found. Launch WoW once before applying M+ trash setup.");
  }

  RunBackups backups;
  std::uint64_t files_written = 0;
  for (const AccountSavedVariablesDir& account : accounts) {
    for (const MplusTrashFile& file : chosen->files) {
      // The game matches file names ignoring case: replace its file rather than add a twin.
      const std::filesystem::path target = resolve_ignoring_case(account.saved_variables_dir, file.file_name);
      if (auto failed = backups.keep(account.account_key, target)) return mplus_trash_failure(std::move(*failed));
      if (auto failed = write_target(target, file.content)) return mplus_trash_failure(std::move(*failed));
      ++files_written;
    }
  }

  const std::uint64_t account_count = accounts.size();
  std::string message = "Wrote " + chosen->source + " M+ trash SavedVariables to " + std::to_string(account_count) +
                        " account folder" + (account_count == 1 ? "" : "s") +
                        ". Restart WoW to load the new settings.";
  return {true, std::move(message), account_count, files_written, backups.count(), chosen->source};
}

}  // namespace qm::presets
