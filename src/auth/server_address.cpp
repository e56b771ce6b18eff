/*
 * Works out the web service's base address from two environment variables and the built-in value,
 * the first usable one winning, and puts endpoint paths on it. No result is kept here; each call
 * works it out again.
 */
#include "auth/server_address.hpp"

#include "common/environment.hpp"
#include "common/http/url.hpp"
#include "common/text/text.hpp"

#include <optional>
#include <utility>

namespace qm::auth {

// The result points into the argument's text, so it must not outlive it; callers below copy it
// before their local string goes.
std::string_view without_trailing_slashes(std::string_view address) {
  address = trim(address);
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  return address;
}

std::optional<std::string> server_url_variable() {
  const auto server = read_environment("QUILLMARROW_SERVER_URL", EnvironmentValue::trimmed_text);
  if (!server) return std::nullopt;
  const std::string_view base = without_trailing_slashes(*server);
  if (base.empty()) return std::nullopt;
  return std::string(base);
}

std::string server_base_url() {
  if (auto server = server_url_variable()) return std::move(*server);
  if (const auto toolkit = read_environment("QUILLMARROW_TOOLKIT_URL", EnvironmentValue::trimmed_text)) {
    const std::string_view address = *toolkit;
    const std::string_view base = without_trailing_slashes(address.substr(0, address.find("/v1/toolkit")));
    if (!base.empty()) return std::string(base);
  }
  return std::string(builtin_server_url());
}

Result<std::string> join_server_url(std::string_view endpoint_path) {
  const std::string base = server_base_url();
  std::optional<Url> url = parse_url(base);
  if (!url) return Failure{"The web service address is not a valid URL: " + base};
  url->path = std::string(endpoint_path);
  url->query.reset();
  return url->serialize();
}

}  // namespace qm::auth
