/*
 * Checks whether an update applies, then downloads its installer, verifies it and puts it in a
 * folder named after the version. An installer already there that passes verification ends the
 * work early, without a request. Otherwise the response head opens a temporary file, each chunk is
 * written and hashed as it arrives, and the file takes its final name only after the digest
 * matches. Progress events go out along the way, and expected failures come back as a Failure with
 * a text for the user.
 */
#include "app_update/installer_download.hpp"

#include "app_update/progress_phase_words.hpp"
#include "app_update/release_check.hpp"
#include "app_update/staged_digests.hpp"
#include "app_update/staged_installer.hpp"
#include "app_update/staging_paths.hpp"
#include "app_update/update_progress.hpp"
#include "common/files/path_helpers.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/http/http_client.hpp"
#include "common/http/http_errors.hpp"
#include "common/os_error.hpp"
#include "common/sha256_text.hpp"
#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"

#include <charconv>
#include <chrono>

namespace qm::app_update {
namespace {

using Clock = std::chrono::steady_clock;
// The shortest gap between two events about received bytes, so a fast download does not flood the
// page with one per chunk.
constexpr auto kProgressInterval = std::chrono::milliseconds(150);

// Accepts only a whole decimal number: "1024" gives 1024, while "10, 10", an empty value or one
// too large for 64 bits gives nullopt. The caller then falls back on the size in the release.
std::optional<std::uint64_t> content_length(const http::ResponseHead& head) {
  const auto text = head.header("content-length");
  if (!text) return std::nullopt;
  const std::string_view value = trim(*text);
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return length;
}

class ProgressReporter {
 public:
  ProgressReporter(EventSink* events, std::string version) : events_(events), version_(std::move(version)) {}

  // For steps without a byte count: zero bytes, no total and a null percent.
  void phase(std::string_view phase, std::optional<std::string> message = std::nullopt) const {
    emit_update_progress(events_, {version_, 0, std::nullopt, nullptr, std::string(phase), std::move(message)});
  }

  void started(std::optional<std::uint64_t> total) {
    total_ = total;
    // Dated back by one full interval so that the first chunk is reported at once instead of being
    // held back.
    last_ = Clock::now() - kProgressInterval;
    emit_update_progress(events_, {version_, 0, total_, 0.0, std::string(progress_phase::downloading), std::nullopt});
  }

  void received(std::uint64_t bytes) {
    // A skipped report is dropped, not postponed. The last chunks may go unreported, and
    // verifying() then supplies the final byte count.
    if (Clock::now() - last_ < kProgressInterval) return;
    last_ = Clock::now();
    json::Value percent = nullptr;
    // With 50 of 200 bytes this gives 25.0. An unknown or zero total leaves the percent null,
    // which also avoids dividing by zero.
    if (total_ && *total_ > 0) percent = static_cast<double>(bytes) / static_cast<double>(*total_) * 100.0;
    emit_update_progress(events_,
                         {version_, bytes, total_, percent, std::string(progress_phase::downloading), std::nullopt});
  }

  void verifying(std::uint64_t bytes) const {
    emit_update_progress(events_,
                         {version_, bytes, total_, 100.0, std::string(progress_phase::verifying), std::nullopt});
  }

 private:
  EventSink* events_;
  std::string version_;
  std::optional<std::uint64_t> total_;
  Clock::time_point last_;
};

// Clears whatever is not a file at the installer path, so the final rename can take its place.
void clear_installer_path(const std::filesystem::path& installer) {
  // symlink_status looks at the link itself, so a link to a regular file counts as something else
  // and is removed, without touching its target. A regular file stays for the rename to replace.
  std::error_code error;
  const auto status = std::filesystem::symlink_status(installer, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    std::filesystem::remove_all(installer, error);
}

}  // namespace

// The metadata check must stay first, since the version and the URL become the folder and file
// name below.
Result<StagedAppUpdate> download_and_stage_installer(const AppRelease& release, EventSink* events) {
  if (auto invalid = validate_release_metadata(release)) return Failure{*invalid};

  const std::filesystem::path folder = updates_folder() / app_version_path_segment(release.version);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Failure{"Unable to create staging directory " + path_text(folder) + ": " + os_error_text(error)};
  const std::filesystem::path installer = folder / installer_file_name(release.url);

  ProgressReporter progress(events, release.version);
  if (auto cached = verify_staged_installer(installer, release)) {
    // The digest is remembered on this path too, so a reused installer is known in the same way as
    // a fresh one.
    staged_digests().remember(installer, cached->sha256);
    progress.phase(progress_phase::cached, "Installer already downloaded and verified.");
    return cached;
  }
  // A download killed half way left its partial file under a hidden name; nothing else removes it.
  remove_abandoned_temporaries(installer);

  progress.phase(progress_phase::connecting);
  auto client = QM_TRY(http::make_http_client({}));

  // The body goes to a temporary file beside the installer and takes its name only once its
  // digest matches, so a failed or rejected download never replaces what is staged.
  AtomicFileWriter partial(installer, MissingFolders::fail);
  Sha256 digest;
  std::uint64_t received = 0;
  bool head_seen = false;
  // The callbacks can only return false to stop the stream, so they leave the reason here.
  MaybeFailure failure;
  const auto on_head = [&](const http::ResponseHead& head) {
    if (auto status = head.status_error()) {
      failure = Failure{"Download failed: " + *status};
    } else if (!head.is_success()) {
      failure = Failure{"Download failed: " + http::error_text(http::ErrorKind::request, head.url)};
    } else if (auto open_error = partial.open()) {
      failure = Failure{"Unable to write installer at " + path_text(installer) + ": " + *open_error};
    }
    if (failure) return false;
    head_seen = true;
    const auto announced = content_length(head);
    // The server's length wins over the size in the release; if neither is known, the total stays
    // empty and the percent stays null.
    progress.started(announced ? announced : release.size_bytes);
    return true;
  };
  const auto on_chunk = [&](std::string_view piece) {
    if (auto write_error = partial.append(piece)) {
      failure = Failure{"Unable to write installer chunk: " + *write_error};
      return false;
    }
    // Hashes the same bytes in the same order as they were written, so the file need not be read
    // again. A piece that failed to write is neither hashed nor counted.
    digest.update(piece);
    received += piece.size();
    progress.received(received);
    return true;
  };
  // Each read of the body is bounded by the client's time-out (and its silences by the idle
  // time-out), its pace by the download floor and its length by the download limit; never the
  // whole transfer, which a slow line could not meet.
  const auto outcome = client.stream(http::Request::get(std::string(trim(release.url))),
                                     {client.settings().timeout, {}}, on_head, on_chunk);
  // Looked at before the outcome, so that the callback's own reason, such as a full disk, is what
  // the user reads.
  if (failure) return Failure{*failure};
  if (!outcome) return Failure{(head_seen ? "Download interrupted: " : "Download failed: ") + outcome.error()};

  progress.verifying(received);
  // Put into normalized form because the comparison below is an exact text match against the
  // computed hex.
  const std::string expected = normalized_digest(release.sha256);
  const std::string computed = digest.finish_hex();
  if (computed != expected)
    return Failure{"Installer sha256 mismatch. Expected " + expected + ", computed " + computed};

  // Runs only after the digest matched, so a rejected download removes nothing, and before the
  // commit, whose rename cannot replace a folder.
  clear_installer_path(installer);
  if (auto commit_error = partial.commit())
    return Failure{"Unable to finalize installer at " + path_text(installer) + ": " + *commit_error};

  // Follows the commit, so no digest is remembered for a file that never got its name.
  staged_digests().remember(installer, computed);
  StagedAppUpdate staged{release.version, path_text(installer), expected, received, now_rfc3339()};
  progress.phase(progress_phase::staged, "Installer verified and staged.");
  return staged;
}

// The order of the checks matters: latest must be present before it is dereferenced at the end,
// and a missing release or unsupported platform is reported before "already up to date". In those
// first two cases the first warning, if there is one, replaces the general text.
Result<StagedAppUpdate> download_app_update(EventSink* events) {
  const AppUpdateStatus status = fetch_app_update_status();
  if (!status.latest) {
    return Failure{status.warnings.empty() ? "No release metadata is available." : status.warnings.front()};
  }
  if (!status.supported) {
    return Failure{status.warnings.empty() ? "Automatic updates are not supported on this platform."
                                           : status.warnings.front()};
  }
  if (!status.update_available) return Failure{"App is already up to date."};
  return download_and_stage_installer(*status.latest, events);
}

}  // namespace qm::app_update
