#include "install/transaction/game_folder_change.hpp"

#include "common/files/file_copy.hpp"
#include "common/files/lexical_path.hpp"
#include "common/files/path_helpers.hpp"
#include "common/files/tree_copy.hpp"
#include "common/os_error.hpp"
#include "common/stop_signal.hpp"
#include "install/backups/install_backups.hpp"
#include "install/transaction/operations_under_way.hpp"
#include "install/transaction/staged_entry.hpp"
#include "wow_path/retail_folder.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNewMark = ".qm-new-";
constexpr std::string_view kOldMark = ".qm-old-";

std::mutex& change_mutex() {
  static std::mutex mutex;
  return mutex;
}

// Once the app stops, no change begins and none still being built is swapped in: the player
// closed the window on it, and the folder stays its old self.
MaybeFailure refusal_when_stopping() {
  if (!app_stop().raised()) return std::nullopt;
  return Failure{std::string(kClosingText) + ": the game folder is left as it was"};
}

fs::path sibling(const fs::path& path, std::string_view mark, std::string_view stamp) {
  return path.parent_path() / ("." + path.filename().string() + std::string(mark) + std::string(stamp));
}

bool is_real_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(fs::symlink_status(path, error));
}

MaybeFailure remove_entry(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);
  if (error) return Failure{os_error_text(error)};
  return std::nullopt;
}

MaybeFailure rename_entry(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return Failure{os_error_text(errno)};
  return std::nullopt;
}

MaybeFailure create_parents(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return Failure{os_error_text(error)};
  return std::nullopt;
}

// Puts one step's new content in place, old content aside; safe to run again after a stop at
// any point of it, since each rename is done only while its source is still there.
MaybeFailure swap_in(const OperationStep& step) {
  const fs::path path(step.path), staged(step.staged), aside(step.aside);
  const bool replacing = !step.staged.empty();
  const bool already_in_place = replacing && !entry_exists(staged);
  if (!already_in_place && entry_exists(path)) {
    QM_TRY(create_parents(aside));
    QM_TRY(rename_entry(path, aside));
  }
  if (replacing && entry_exists(staged)) QM_TRY(rename_entry(staged, path));
  if (step.discard_aside) return remove_entry(aside);
  return std::nullopt;
}

// Copies the old entry into the backup set, for an operation whose backup set lies on another
// file system than the entry.
MaybeFailure copy_into_backups(const fs::path& original, const fs::path& copy) {
  if (is_real_folder(original)) return copy_dir_recursive(original, copy);
  QM_TRY(create_parents(copy));
  return copy_file_or_link(original, copy, ExistingEntry::fail);
}

// A restore copies its sources: a backup copy never shares its files with the game folder, where
// they could be changed in place.
MaybeFailure build_staged(const EntryChange& change, const fs::path& staged, OldEntries old_entries) {
  QM_TRY(create_parents(staged));
  const Sharing sharing = old_entries == OldEntries::discard ? Sharing::copy : Sharing::link_when_possible;
  if (!change.folder) return stage_file(change.sources.back(), staged, sharing);
  const bool merge_old = change.keep_old_entries && is_real_folder(change.path);
  if (change.sources.size() == 1 && change.source_is_spare && !merge_old)
    return move_or_copy_tree(change.sources.front(), staged);
  for (auto source = change.sources.rbegin(); source != change.sources.rend(); ++source)
    QM_TRY(add_missing_entries(*source, staged, sharing));
  // The old entries the new content holds in another spelling are replaced by it: the game,
  // which ignores case, would otherwise find either one.
  if (merge_old) return add_missing_entries(change.path, staged, Sharing::link_when_possible, Names::ignoring_case);
  return std::nullopt;
}

struct Plan {
  BackupIndex journal;
  // The record of each step, or -1 when the step's entry did not exist.
  std::vector<long> record_of_step;
};

Plan plan_operation(const GameFolderOperation& operation, const std::vector<EntryChange>& changes) {
  const std::string stamp = backup_timestamp();
  Plan plan;
  plan.journal.package_id = operation.package_id;
  plan.journal.package_name = operation.package_name;
  plan.journal.state = std::string(kOperationPreparing);
  std::vector<fs::path> taken;
  for (const EntryChange& change : changes) {
    OperationStep step;
    step.kind = change.folder ? "directory" : "file";
    step.path = path_text(change.path);
    if (!change.sources.empty()) step.staged = path_text(sibling(change.path, kNewMark, stamp));
    step.aside = path_text(sibling(change.path, kOldMark, stamp));
    step.discard_aside = true;
    long record = -1;
    if (operation.old_entries == OldEntries::back_up && entry_exists(change.path)) {
      const fs::path copy = backup_copy_path(change.path, operation.folder, taken);
      record = static_cast<long>(plan.journal.records.size());
      plan.journal.records.push_back({is_real_folder(change.path) ? "directory" : "file", step.path, path_text(copy)});
      // Where the backup set shares the file system, the old entry itself becomes the copy;
      // elsewhere it is copied before the swap and the entry moved aside is deleted after it.
      if (on_same_file_system(change.path, operation.folder)) {
        step.aside = path_text(copy);
        step.discard_aside = false;
      }
    }
    plan.record_of_step.push_back(record);
    plan.journal.steps.push_back(std::move(step));
  }
  return plan;
}

MaybeFailure write_journal(const GameFolderOperation& operation, const BackupIndex& journal) {
  return write_operation_index(operation.folder, operation.journal_name, journal);
}

// The operation's folder, and the stamp folder and backup set above it when they are left empty.
MaybeFailure remove_operation_folder(const fs::path& folder) {
  QM_TRY(remove_entry(folder));
  std::error_code ignored;
  if (fs::remove(folder.parent_path(), ignored)) fs::remove(folder.parent_path().parent_path(), ignored);
  return std::nullopt;
}

// Drops what the preparation made: the staged entries, and the copies it took. Best effort: it
// runs after a failure, and that failure is the one reported.
void remove_prepared(const GameFolderOperation& operation, const BackupIndex& journal) {
  for (const OperationStep& step : journal.steps)
    if (!step.staged.empty()) (void)remove_entry(step.staged);
  if (operation.old_entries != OldEntries::back_up) return;
  for (const BackupRecord& record : journal.records)
    if (lies_within_lexically(record.backup_path, operation.folder)) (void)remove_entry(record.backup_path);
}

// After a failed preparation: as if the operation had never started, as far as removing goes
// (the preparation's failure is the one reported).
void abandon(const GameFolderOperation& operation, const BackupIndex& journal) {
  remove_prepared(operation, journal);
  if (operation.old_entries == OldEntries::back_up) {
    (void)remove_operation_folder(operation.folder);
  } else {
    (void)remove_entry(operation.folder / operation.journal_name);
  }
}

bool is_sibling_named(const fs::path& candidate, const fs::path& path, std::string_view mark) {
  const std::string prefix = "." + path.filename().string() + std::string(mark);
  const std::string name = candidate.filename().string();
  return candidate.parent_path() == path.parent_path() && name.size() > prefix.size() && name.starts_with(prefix);
}

bool inside_a_game_folder(const fs::path& path) {
  for (fs::path folder = path.parent_path(); folder.has_relative_path(); folder = folder.parent_path())
    if (wow_path::is_retail_folder(folder)) return true;
  return false;
}

// A journal is read back from disk, where anyone may have edited it: every step must touch only
// an entry inside a game folder, its own siblings, and copies inside the operation's folder.
MaybeFailure refusal_of(const OperationStep& step, const fs::path& operation_folder) {
  const fs::path path = normalize_path_lexically(step.path);
  const bool staged_ok = step.staged.empty() || is_sibling_named(normalize_path_lexically(step.staged), path, kNewMark);
  const fs::path aside = normalize_path_lexically(step.aside);
  const bool aside_ok = step.discard_aside ? is_sibling_named(aside, path, kOldMark)
                                           : lies_within_lexically(aside, operation_folder) &&
                                                 aside != normalize_path_lexically(operation_folder);
  if (path.is_absolute() && inside_a_game_folder(path) && staged_ok && aside_ok) return std::nullopt;
  return Failure{"the operation's record names " + step.path + ", which is not an entry it may change."};
}

// An operation that replaced nothing leaves no index, so a rollback reaches the one before it;
// a restore journal goes once the restore is whole.
void finish(const GameFolderOperation& operation, BackupIndex& journal, MaybeFailure& failure) {
  journal.state = std::string(kOperationComplete);
  MaybeFailure written;
  if (operation.old_entries == OldEntries::discard) {
    written = remove_entry(operation.folder / operation.journal_name);
  } else if (journal.records.empty()) {
    written = remove_operation_folder(operation.folder);
  } else {
    written = write_journal(operation, journal);
  }
  if (written && !failure) failure = written;
}

MaybeFailure settle_locked(const fs::path& journal_file) {
  auto journal = read_operation_index(journal_file);
  if (!journal || !journal->under_way()) return std::nullopt;
  const GameFolderOperation operation{
      journal_file.parent_path(), path_text(journal_file.filename()), journal->package_id, journal->package_name,
      journal_file.filename() == kIndexFileName ? OldEntries::back_up : OldEntries::discard};
  for (const OperationStep& step : journal->steps)
    if (auto refusal = refusal_of(step, operation.folder)) return refusal;
  MaybeFailure failure;
  if (journal->state == kOperationSwapping) {
    for (const OperationStep& step : journal->steps)
      if ((failure = swap_in(step))) return failure;
    finish(operation, *journal, failure);
    return failure;
  }
  remove_prepared(operation, *journal);
  if (operation.old_entries == OldEntries::discard) return remove_entry(journal_file);
  // Stopped before it changed anything: the index stays as the operation's trace, with nothing
  // to restore, so a rollback never reaches past it to an older operation.
  journal->state = std::string(kOperationUndone);
  journal->records.clear();
  journal->steps.clear();
  return write_journal(operation, *journal);
}

}  // namespace

void add_entry_change(std::vector<EntryChange>& changes, EntryChange change) {
  const fs::path key = normalize_path_lexically(change.path);
  const auto same = std::find_if(changes.begin(), changes.end(), [&](const EntryChange& earlier) {
    return normalize_path_lexically(earlier.path) == key;
  });
  if (same == changes.end()) {
    changes.push_back(std::move(change));
    return;
  }
  // One destination reached twice in one install: the later content wins over the earlier.
  same->folder = change.folder;
  same->keep_old_entries = same->keep_old_entries || change.keep_old_entries;
  same->sources.insert(same->sources.end(), change.sources.begin(), change.sources.end());
}

ChangeOutcome change_game_folder(const GameFolderOperation& operation, const std::vector<EntryChange>& changes) {
  std::lock_guard lock(change_mutex());
  if (auto refused = refusal_when_stopping()) return {refused, {}, false};
  const ChangeUnderWay marked(operation.package_id);
  // An earlier change of this package that start-up could not settle is tried again first: its
  // leftovers must not meet this one's.
  for (const fs::path& earlier : left_unfinished(operation.package_id)) {
    if (auto failure = settle_locked(earlier))
      return {Failure{"an earlier change to this package could not be finished: " + *failure}, {}, false};
    mark_settled(operation.package_id, earlier);
  }
  Plan plan = plan_operation(operation, changes);
  BackupIndex& journal = plan.journal;

  // The record of what is about to happen is on disk before the game folder is touched.
  if (auto failure = write_journal(operation, journal)) {
    abandon(operation, journal);
    return {failure, {}};
  }
  for (std::size_t index = 0; index < changes.size(); ++index) {
    MaybeFailure failure = refusal_when_stopping();
    if (!failure && !changes[index].sources.empty())
      failure = build_staged(changes[index], journal.steps[index].staged, operation.old_entries);
    if (!failure && plan.record_of_step[index] >= 0) {
      const BackupRecord& record = journal.records[static_cast<std::size_t>(plan.record_of_step[index])];
      failure = journal.steps[index].discard_aside ? copy_into_backups(changes[index].path, record.backup_path)
                                                   : create_parents(record.backup_path);
    }
    if (failure) {
      abandon(operation, journal);
      return {failure, {}};
    }
  }
  if (auto refused = refusal_when_stopping()) {
    abandon(operation, journal);
    return {refused, {}};
  }
  journal.state = std::string(kOperationSwapping);
  if (auto failure = write_journal(operation, journal)) {
    abandon(operation, journal);
    return {failure, {}};
  }

  MaybeFailure failure;
  std::size_t swapped = 0;
  for (; swapped < journal.steps.size(); ++swapped)
    if ((failure = swap_in(journal.steps[swapped]))) break;
  if (failure) {
    // Whatever was swapped stays, recorded with its copies; the rest is put back and dropped.
    const OperationStep& stopped = journal.steps[swapped];
    bool stopped_in_place = stopped.staged.empty() ? !entry_exists(stopped.path) : !entry_exists(stopped.staged);
    // An old entry moved aside that cannot be put back counts as changed: its copy stays listed.
    if (!stopped_in_place && !entry_exists(stopped.path) && entry_exists(stopped.aside))
      stopped_in_place = rename_entry(stopped.aside, stopped.path).has_value();
    if (stopped_in_place) ++swapped;
    std::vector<BackupRecord> kept;
    for (std::size_t index = 0; index < journal.steps.size(); ++index) {
      const long record = plan.record_of_step[index];
      const OperationStep& step = journal.steps[index];
      if (index >= swapped) {
        // Best effort, like any clean-up after the swap's own failure, which is the one reported.
        if (!step.staged.empty()) (void)remove_entry(step.staged);
        // Only a separate copy goes; where the old entry itself was to become the copy, it is still in place.
        if (record >= 0 && step.discard_aside)
          (void)remove_entry(journal.records[static_cast<std::size_t>(record)].backup_path);
      } else if (record >= 0) {
        kept.push_back(journal.records[static_cast<std::size_t>(record)]);
      }
    }
    journal.records = std::move(kept);
    journal.steps.resize(swapped);
  }
  const bool whole = !failure;
  finish(operation, journal, failure);
  return {failure, journal.records, whole};
}

MaybeFailure settle_operation(const fs::path& journal_file) {
  std::lock_guard lock(change_mutex());
  return settle_locked(journal_file);
}

}  // namespace qm::install
