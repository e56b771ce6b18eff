/*
 * Keeps the on-disk record that lets an interrupted setup be undone. A run saves it, possibly more
 * than once, and removes it at the end.
 */
#include "presets/mplus_trash_journal.hpp"

#include "common/app_data_dir.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/files/whole_file.hpp"
#include "common/os_error.hpp"
#include "json/codec.hpp"

#include <system_error>

namespace qm::presets {

std::filesystem::path mplus_trash_journal_path() { return app_data_dir() / "mplus-trash-setup-under-way.json"; }

MaybeFailure record_mplus_trash_setup(const std::vector<ChangedFile>& files) {
  return write_file_atomically(mplus_trash_journal_path(), json::encode_pretty(MplusTrashJournal{files}));
}

MaybeFailure finish_mplus_trash_setup() {
  std::error_code error;
  // Removing a file that is not there sets no error, so finishing without a record succeeds.
  std::filesystem::remove(mplus_trash_journal_path(), error);
  if (error) return Failure{os_error_text(error)};
  return std::nullopt;
}

MaybeFailure undo_interrupted_mplus_trash_setup() {
  const std::filesystem::path path = mplus_trash_journal_path();
  std::error_code error;
  // Only a definite "not found" ends here; another status error goes on to the read, which can
  // report it.
  if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found) return std::nullopt;
  const std::string bytes = QM_TRY(read_whole_file(path));
  if (const Result<MplusTrashJournal> journal = json::decode<MplusTrashJournal>(bytes)) {
    // A failed undo returns here, before the removal below, which keeps the record.
    QM_TRY(undo_saved_variables_change(journal->files));
  }
  return finish_mplus_trash_setup();
}

}  // namespace qm::presets
