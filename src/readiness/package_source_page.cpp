#include "readiness/package_source_page.hpp"

#include "common/http/url.hpp"
#include "common/text/text.hpp"

namespace qm::readiness {
namespace {

Result<std::string> scanned_package_source_url(AppState& state, const std::string& package_id) {
  return state.with_session([&](const SessionState& session) -> Result<std::string> {
    for (const PackageStatus& row : session.statuses) {
      if (equals_ignoring_ascii_case(row.package.id, package_id)) return row.package.source.url;
    }
    return Failure{"Selected package is no longer in the current scan."};
  });
}

// Server data names the source: a local folder, a file or another scheme's handler must not open
// because of it, only a web page.
bool is_web_page_address(std::string_view url) {
  const std::optional<Url> parsed = parse_url(trim(url));
  return parsed && (parsed->scheme == "http" || parsed->scheme == "https") && !parsed->host.empty();
}

}  // namespace

MaybeFailure open_package_source(AppState& state, Opener& opener, const std::string& package_id) {
  const auto url = QM_TRY(scanned_package_source_url(state, package_id));
  if (is_blank(url)) return Failure{"Selected package has no source URL."};
  if (!is_web_page_address(url)) return Failure{std::string(kSourceNotAWebPageText)};
  return opener.open(url);
}

}  // namespace qm::readiness
