#include "readiness/toolkit_address.hpp"

#include "auth/server_address.hpp"
#include "common/text.hpp"
#include "common/url.hpp"
#include "common/utf8.hpp"

#include <cstdlib>

namespace qm::readiness {
namespace {

constexpr std::string_view toolkit_path = "/v1/toolkit/stable";

// The variable trimmed and without trailing "/"; nothing when unset or not valid text.
std::optional<std::string> address_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !is_valid_utf8(value)) return std::nullopt;
  std::string_view text = trim(value);
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string toolkit_address() {
  if (auto toolkit_url = address_variable("QUILLMARROW_TOOLKIT_URL"); toolkit_url && !toolkit_url->empty()) {
    return *toolkit_url;
  }
  if (auto server_url = address_variable("QUILLMARROW_SERVER_URL")) return *server_url + std::string(toolkit_path);
  return std::string(builtin_server_url()) + std::string(toolkit_path);
}

std::optional<std::string> insecure_toolkit_address(std::string_view address) {
  const std::optional<Url> url = parse_url(address);
  if (!url || url->scheme != "http" || is_loopback_host(url->host)) return std::nullopt;
  return "refusing to fetch server data over plain http from " + url->host +
         "; use an https address (plain http is allowed only to this machine)";
}

}  // namespace qm::readiness
