#include "app_update/installer_handoff.hpp"

#include "app_update/detached_process.hpp"
#include "app_update/staged_digests.hpp"
#include "app_update/staged_installer.hpp"
#include "app_update/staging_paths.hpp"
#include "common/files/path_helpers.hpp"
#include "common/os_error.hpp"
#include "common/text/text.hpp"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <thread>

namespace qm::app_update {
namespace {

namespace fs = std::filesystem;

bool lies_inside(const fs::path& path, const fs::path& folder) {
  auto inner = path.begin();
  for (auto outer = folder.begin(); outer != folder.end(); ++outer, ++inner) {
    if (inner == path.end() || *inner != *outer) return false;
  }
  return inner != path.end();
}

// The installer may have been staged without the execute bit (a download writes a plain file).
MaybeFailure make_executable(const fs::path& installer) {
  std::error_code error;
  fs::permissions(installer, fs::perms::owner_exec, fs::perm_options::add, error);
  if (error) return Failure{os_error_text(error)};
  return std::nullopt;
}

}  // namespace

std::vector<std::string> installer_arguments(const std::optional<std::string>& mode) {
  const std::string word = ascii_lower(trim(mode.value_or("silent")));
  if (word == "ui" || word == "visible" || word == "interactive") return {};
  return {"/S", "/NORESTART"};
}

MaybeFailure install_app_update(const StagedAppUpdate& staged, const std::optional<std::string>& mode,
                                const std::function<void()>& request_exit) {
  const std::vector<std::string> arguments = installer_arguments(mode);
  const fs::path installer(staged.installer_path);
  std::error_code error;
  if (!fs::is_regular_file(installer, error)) return Failure{"Installer is not staged at " + staged.installer_path};

  fs::path folder = updates_folder();
  if (fs::path resolved = fs::canonical(folder, error); !error) folder = std::move(resolved);
  const fs::path resolved_installer = fs::canonical(installer, error);
  if (error)
    return Failure{"Unable to resolve staged installer path " + staged.installer_path + ": " + os_error_text(error)};
  if (!lies_inside(resolved_installer, folder))
    return Failure{"Refusing to launch installer outside the staging directory (" + path_text(resolved_installer) +
                   ")"};

  // The file must be one this run downloaded and verified, and still hash to what was computed
  // then: the record the page sends back names the file but vouches for nothing.
  constexpr std::string_view kIntegrity = "Staged installer failed integrity check: ";
  const std::optional<std::string> downloaded = staged_digests().recall(resolved_installer);
  if (!downloaded) return Failure{std::string(kIntegrity) + "Installer is not staged."};
  if (normalized_digest(staged.sha256) != *downloaded)
    return Failure{std::string(kIntegrity) + "Staged installer sha256 does not match release metadata."};
  AppRelease release;
  release.version = staged.version;
  release.sha256 = *downloaded;
  release.size_bytes = staged.size_bytes;
  if (auto verified = verify_staged_installer(resolved_installer, release); !verified)
    return Failure{std::string(kIntegrity) + verified.error()};

  if (auto failure = make_executable(resolved_installer)) return Failure{"Failed to launch installer: " + *failure};
  // The installer waits for this process to end and then starts the app again, as the user asked.
  const std::vector<std::string> environment{"QUILLMARROW_UPDATE_OF_PID=" + std::to_string(::getpid())};
  if (auto failure = start_detached(resolved_installer, arguments, environment, installer_log_path()))
    return Failure{"Failed to launch installer: " + *failure};

  try {
    std::thread([request_exit] {
      std::this_thread::sleep_for(kExitDelay);
      request_exit();
    }).detach();
  } catch (const std::system_error&) {
    // The installer already runs and waits for the app to go: end it now rather than never.
    request_exit();
  }
  return std::nullopt;
}

MaybeFailure cancel_app_update(const std::optional<std::string>& version) {
  const fs::path folder = updates_folder();
  std::error_code error;
  if (!fs::exists(folder, error)) return std::nullopt;
  fs::path target = folder;
  if (version && !is_blank(*version)) {
    target = folder / app_version_path_segment(*version);
    if (!fs::exists(fs::symlink_status(target, error))) return std::nullopt;
  }
  fs::remove_all(target, error);
  if (error) return Failure{os_error_text(error)};
  return std::nullopt;
}

}  // namespace qm::app_update
