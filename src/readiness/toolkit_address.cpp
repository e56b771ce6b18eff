/*
 * Picks the address for server data from two environment variables and a built-in service, and
 * separately judges whether an address may be used with its scheme. Choosing does not refuse
 * anything, so a caller has to ask for the refusal before it fetches.
 */
#include "readiness/toolkit_address.hpp"

#include "auth/server_address.hpp"
#include "common/environment.hpp"
#include "common/http/url.hpp"

namespace qm::readiness {
namespace {

constexpr std::string_view kToolkitPath = "/v1/toolkit/stable";

}  // namespace

std::string toolkit_address() {
  // This value is used whole, without the toolkit path appended. A value of just "/" has nothing
  // left after stripping, and the choice moves on to the server address.
  if (const auto toolkit_url = read_environment("QUILLMARROW_TOOLKIT_URL", EnvironmentValue::trimmed_text)) {
    if (const std::string_view address = auth::without_trailing_slashes(*toolkit_url); !address.empty()) {
      return std::string(address);
    }
  }
  // A blank server address is still used, so the fetch fails instead of going to the built-in service.
  if (const auto server_url =
          read_environment("QUILLMARROW_SERVER_URL", EnvironmentValue::trimmed_text, EmptyValue::kept)) {
    return std::string(auth::without_trailing_slashes(*server_url)) + std::string(kToolkitPath);
  }
  return std::string(auth::builtin_server_url()) + std::string(kToolkitPath);
}

MaybeFailure insecure_toolkit_address(std::string_view address) {
  const std::optional<Url> url = parse_url(address);
  if (!url || url->scheme != "http" || is_loopback_host(url->host)) return std::nullopt;
  return Failure{"refusing to fetch server data over plain http from " + url->host +
                 "; use an https address (plain http is allowed only to this machine)"};
}

}  // namespace qm::readiness
