/*
 * Walks the backup folders for journals still under way, has each one settled, and reports how
 * many succeeded and why the others did not. A failure does not stop the walk: the package is also
 * marked in the registry of unfinished changes, which keeps its row from reading ready. The
 * staging sweep is separate and picks what to delete by the shape of its name.
 */
#include "install/transaction/operation_recovery.hpp"

#include "common/app_data_dir.hpp"
#include "install/backups/backup_folders.hpp"
#include "install/backups/backup_index.hpp"
#include "install/backups/install_backups.hpp"
#include "install/transaction/game_folder_change.hpp"
#include "install/transaction/operations_under_way.hpp"

#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// "%Y%m%d-%H%M%S-%3f-{counter}": 8 digits, 6 digits, 3 digits, 4 lower-case hexadecimal digits.
bool is_stamp_name(const std::string& name) {
  // 8+1+6+1+3+1+4 = 24 characters, which puts the hyphens at indexes 8, 15 and 19.
  if (name.size() != 24) return false;
  for (std::size_t index = 0; index < name.size(); ++index) {
    const auto c = static_cast<unsigned char>(name[index]);
    const bool hyphen = index == 8 || index == 15 || index == 19;
    if (hyphen ? c != '-' : index > 19 ? !std::isxdigit(c) : !std::isdigit(c)) return false;
  }
  return true;
}

// A journal behind a link is none of this app's.
std::optional<BackupIndex> read_journal(const fs::path& journal_file) {
  std::error_code error;
  // symlink_status does not follow links, so a link fails this test just as a missing file does.
  if (!fs::is_regular_file(fs::symlink_status(journal_file, error))) return std::nullopt;
  return read_operation_index(journal_file);
}

}  // namespace

RecoveryReport recover_interrupted_operations() {
  RecoveryReport report;
  for (const fs::path& stamp : real_folders_in(backups_dir())) {
    for (const fs::path& operation : real_folders_in(stamp)) {
      // A restore under way comes first: its operation's index is finished by then.
      for (const std::string_view name : {kRestoreJournalName, kIndexFileName}) {
        const fs::path journal = operation / std::string(name);
        const auto index = read_journal(journal);
        // The index is read before settling, so the package id is at hand for the failure text
        // whatever becomes of the journal.
        if (!index || !index->under_way()) continue;
        if (auto failure = settle_operation(journal)) {
          mark_left_unfinished(index->package_id, journal);
          report.failures.push_back(index->package_id + ": " + *failure);
        } else {
          ++report.settled;
        }
      }
    }
  }
  return report;
}

void sweep_staging() {
  for (const fs::path& package : real_folders_in(app_data_dir() / "Staging")) {
    std::error_code error;
    for (fs::directory_iterator it(package, error), end; !error && it != end; it.increment(error)) {
      if (!is_stamp_name(it->path().filename().string())) continue;
      // A separate code, since the loop ends on `error`: one entry that cannot be removed must not
      // keep the rest from being swept.
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
}

}  // namespace qm::install
