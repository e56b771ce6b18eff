#include "auth/server_address.hpp"

#include "common/text.hpp"
#include "common/url.hpp"
#include "common/utf8.hpp"

#include <cstdlib>
#include <optional>
#include <utility>

namespace qm {

std::optional<std::string_view> address_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !is_valid_utf8(value)) return std::nullopt;
  return std::string_view(value);
}

std::string_view without_trailing_slashes(std::string_view address) {
  address = trim(address);
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  return address;
}

std::optional<std::string> server_url_variable() {
  const auto server = address_variable("QUILLMARROW_SERVER_URL");
  if (!server) return std::nullopt;
  const std::string_view base = without_trailing_slashes(*server);
  if (base.empty()) return std::nullopt;
  return std::string(base);
}

std::string server_base_url() {
  if (auto server = server_url_variable()) return std::move(*server);
  if (const auto toolkit = address_variable("QUILLMARROW_TOOLKIT_URL")) {
    const std::string_view base = without_trailing_slashes(toolkit->substr(0, toolkit->find("/v1/toolkit")));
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

}  // namespace qm
