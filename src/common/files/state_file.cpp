/*
 * Replaces a state file, first saving an existing one that cannot be read or that `readable`
 * refuses. The old content is read once: bytes that were read but refused are written under a new
 * name, while an entry that gave no bytes is renamed. The final write comes last, so the old
 * content already has its own name by then.
 */
#include "common/files/state_file.hpp"

#include "common/files/aside_path.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/files/whole_file.hpp"
#include "common/os_error.hpp"

#include <system_error>

namespace qm {
namespace {

bool is_absent(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link counts as present; so does a status
  // that fails for a reason other than absence.
  return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

// The name the file was kept under, or the error text.
Result<std::filesystem::path> keep_aside(const std::filesystem::path& file, const Result<std::string>& bytes) {
  std::filesystem::path aside = unused_aside_path(file, "unreadable");
  if (bytes) {
    QM_TRY(write_file_atomically(aside, *bytes));
    return aside;
  }
  // What cannot even be read is moved aside whole rather than written over.
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  if (error) return Failure{os_error_text(error)};
  return aside;
}

}  // namespace

Result<StateFileWrite> replace_state_file(const std::filesystem::path& file, std::string_view bytes,
                                          const StateFileCheck& readable) {
  StateFileWrite outcome;
  if (!is_absent(file)) {
    const Result<std::string> current = read_whole_file(file);
    if (!current || !readable(*current)) {
      const std::filesystem::path aside = QM_TRY(keep_aside(file, current));
      outcome.notice = file.filename().string() + " could not be read; it was kept as " + aside.filename().string() +
                       " and a new one was written.";
    }
  }
  QM_TRY(write_file_atomically(file, bytes));
  return outcome;
}

}  // namespace qm
