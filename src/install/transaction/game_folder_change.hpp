#pragma once
// Changes to the game folder that are whole or nothing, even when the process is killed: the new
// content of every entry is built beside it on its file system, the operation's index is written
// (state "preparing"), then "swapping", and the entries are swapped in by renames, the old ones
// moved into the backup set (a rename where the backup set shares the file system, else a copy
// made beforehand). Start-up finishes an operation found "swapping" and undoes one found
// "preparing", so a folder is always either its old self or its new self.
#include "base/maybe_failure.hpp"
#include "install/backups/backup_index.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm::install {

// One entry of the game folder to replace whole, or to remove.
struct EntryChange {
  std::filesystem::path path;
  bool folder = true;
  // Trees (for a folder) or files laid over one another, the later winning; none: the entry is
  // removed.
  std::vector<std::filesystem::path> sources;
  // A folder keeps what its old self holds and the sources lack.
  bool keep_old_entries = false;
  // The one source may be moved into place instead of copied: staging content nothing else reads.
  bool source_is_spare = false;
};

// Adds `change`, or merges it into an earlier change of the same entry: its sources are laid over
// the earlier ones.
void add_entry_change(std::vector<EntryChange>& changes, EntryChange change);

// What becomes of the entries an operation replaces: kept in the backup set (installs,
// removals), or dropped (a rollback, which puts a backup back).
enum class OldEntries { back_up, discard };

struct GameFolderOperation {
  std::filesystem::path folder;  // Backups/{stamp}/{sanitized id}
  std::string journal_name;      // the index, or the restore journal beside it
  std::string package_id;
  std::string package_name;
  OldEntries old_entries = OldEntries::back_up;
};

struct ChangeOutcome {
  // Nothing in the game folder changed, unless `records` says otherwise (a swap that failed
  // part-way leaves the entries swapped before it in place, listed with their copies).
  MaybeFailure failure;
  std::vector<BackupRecord> records;
  // Every entry was swapped in: a failure is then only the finished index that could not be
  // written (start-up writes it again).
  bool swapped_whole = false;
};

// Runs one operation; one at a time per process. An entry that did not exist before gets no
// record. The journal is left as the finished index ("complete"), or removed for a restore.
ChangeOutcome change_game_folder(const GameFolderOperation& operation, const std::vector<EntryChange>& changes);

// Brings the operation of one journal file to a whole state: finishes a "swapping" one, undoes a
// "preparing" one; a finished one is left alone. The failure text when it could not.
MaybeFailure settle_operation(const std::filesystem::path& journal_file);

}  // namespace qm::install
