/*
 * Sweeps the app data folder first, then the folders directly below "Updates"; a missing "Updates"
 * sets the error and ends the loop before it starts.
 */
#include "common/app_data_sweep.hpp"

#include "common/app_data_dir.hpp"
#include "common/files/safe_file_write.hpp"

#include <system_error>

namespace qm {

void sweep_app_data_temporaries() {
  const std::filesystem::path folder = app_data_dir();
  remove_abandoned_temporaries_in(folder);
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder / "Updates", error), end; !error && it != end;
       it.increment(error)) {
    std::error_code entry_error;
    // is_directory follows links, so links are ruled out first and the sweep stays inside the
    // app's folder.
    if (!it->is_symlink(entry_error) && it->is_directory(entry_error)) remove_abandoned_temporaries_in(it->path());
  }
}

}  // namespace qm
