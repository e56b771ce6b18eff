/*
 * Checks that the game is closed and its folder exists, then hands the session's synced entries to
 * the setup. Each refusal returns before the session is read or a file is written.
 */
#include "presets/mplus_trash_job.hpp"

#include "presets/mplus_trash_setup.hpp"
#include "wow_path/detect_retail_path.hpp"

#include <optional>
#include <system_error>

namespace qm::presets {

std::vector<MplusTrashSavedVariable> session_mplus_trash_entries(AppState& state) {
  return state.with_session([](const SessionState& session) {
    return session.toolkit ? session.toolkit->mplus_trash_saved_variables : std::vector<MplusTrashSavedVariable>{};
  });
}

MplusTrashResult apply_mplus_trash_blocking_job(const std::string& retail_path, AppState& state, ProcessList& processes,
                                                const std::filesystem::path& resource_dir) {
  if (wow_is_running(processes)) {
    return mplus_trash_failure(
        "Close World of Warcraft before applying M+ trash setup. SavedVariables are only reliable while the game is "
        "not running.");
  }
  // When detection finds nothing, the text as given is kept, so the folder check below decides and
  // its message names that path.
  const std::string folder = wow_path::detect_wow_retail_path(retail_path).value_or(retail_path);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return mplus_trash_failure("WoW retail folder not found at " + folder + ".");
  }
  return apply_mplus_trash(folder, resource_dir, session_mplus_trash_entries(state));
}

}  // namespace qm::presets
