/*
 * Asks the release feed for the newest installer and reports whether it outranks this build.
 * fetch_app_update_status() picks the address, fetches and decodes the record, runs the field
 * checks and only then compares versions. A problem at any of these steps ends the check early
 * with one warning in the status, so update_available keeps its default of false.
 */
#include "app_update/release_check.hpp"

#include "auth/server_address.hpp"
#include "common/environment.hpp"
#include "common/http/http_client.hpp"
#include "common/http/http_errors.hpp"
#include "common/sha256_text.hpp"
#include "common/text/semantic_version.hpp"
#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"
#include "json/codec.hpp"

namespace qm::app_update {
namespace {

// "linux" is the platform word of this build.
constexpr std::string_view kFeedPath = "/v1/app/linux/latest";
// Heads the warning for a failed fetch and for a release that fails its field checks alike.
constexpr std::string_view kUnreachable = "Unable to reach the Quillmarrow update service: ";

Result<AppRelease> fetch_release(const std::string& address) {
  // No GitHub credential and no session cookie go to the feed.
  auto client = QM_TRY(http::make_http_client({}));
  auto response = QM_TRY(client.get(address));
  QM_TRY(response.status_error());
  // Stops a response that status_error() let through without being a success, so its body is never
  // decoded as a release.
  if (!response.is_success()) return Failure{http::error_text(http::ErrorKind::request, response.url)};
  auto release = json::decode<AppRelease>(response.body);
  if (!release) return Failure{http::error_text(http::ErrorKind::decode, std::nullopt) + ": " + release.error()};
  return release;
}

}  // namespace

std::string release_feed_address() {
  if (const auto feed = read_environment("QUILLMARROW_APP_UPDATE_URL", EnvironmentValue::trimmed_text)) {
    const std::string_view address = auth::without_trailing_slashes(*feed);
    if (!address.empty()) return std::string(address);
  }
  // kFeedPath brings its own leading slash, so a server address that ended in one would give a
  // doubled slash.
  if (auto server = auth::server_url_variable()) return *server + std::string(kFeedPath);
  return std::string(auth::builtin_server_url()) + std::string(kFeedPath);
}

// Blanks around a value are ignored for the check only: the record keeps them, so later users of a
// field have to trim it again.
MaybeFailure validate_release_metadata(const AppRelease& release) {
  const std::string_view version = trim(release.version);
  if (version.empty()) return Failure{"Release metadata is missing a version."};
  if (!parse_semantic_version(version))
    return Failure{"Release version '" + release.version + "' is not a valid semver string."};
  // Lower-cased so that a scheme written "HTTPS" passes the prefix test too.
  const std::string url = ascii_lower(trim(release.url));
  if (url.empty()) return Failure{"Release metadata is missing a download URL."};
  if (!url.starts_with("http://") && !url.starts_with("https://"))
    return Failure{"Release URL must use http or https."};
  if (!is_sha256_hex(trim(release.sha256))) return Failure{"Release metadata is missing a valid sha256 digest."};
  return std::nullopt;
}

AppUpdateStatus fetch_app_update_status() {
  AppUpdateStatus status;
  status.current_version = std::string(kAppVersion);
  status.checked_at = now_rfc3339();
  // Set before the request, so a status that carries a warning still names the feed it came from.
  status.source = release_feed_address();

  auto release = fetch_release(status.source);
  if (!release) {
    status.warnings.push_back(std::string(kUnreachable) + release.error());
    return status;
  }
  if (auto invalid = validate_release_metadata(*release)) {
    status.warnings.push_back(std::string(kUnreachable) + *invalid);
    return status;
  }
  // Filled in before the comparison: latest is present even when the release is not newer than
  // this build.
  status.latest = *release;
  const auto current = parse_semantic_version(trim(kAppVersion));
  if (!current) {
    status.warnings.emplace_back("Current app version is not semver.");
    return status;
  }
  const auto offered = parse_semantic_version(trim(release->version));
  if (!offered) {
    status.warnings.emplace_back("Release version is not semver.");
    return status;
  }
  // Strictly greater: against 0.3.5, an offered 0.3.10 counts as an update, while 0.3.5 itself and
  // 0.3.5-beta do not.
  status.update_available = compare_versions(*offered, *current) > 0;
  return status;
}

}  // namespace qm::app_update
