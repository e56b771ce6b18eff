#include "readiness/package_source_page.hpp"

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

}  // namespace

MaybeFailure open_package_source(AppState& state, Opener& opener, const std::string& package_id) {
  const auto url = QM_TRY(scanned_package_source_url(state, package_id));
  if (is_blank(url)) return Failure{"Selected package has no source URL."};
  return opener.open(url);
}

}  // namespace qm::readiness
