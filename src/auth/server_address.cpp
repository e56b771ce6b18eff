#include "auth/server_address.hpp"

#include "common/text.hpp"
#include "common/url.hpp"
#include "common/utf8.hpp"

#include <cstdlib>
#include <optional>

namespace qm {

namespace {

std::optional<std::string_view> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !is_valid_utf8(value)) return std::nullopt;
  return std::string_view(value);
}

std::string without_trailing_slashes(std::string_view text) {
  text = trim(text);
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string server_base_url() {
  if (const auto server = env_text("QUILLMARROW_SERVER_URL")) {
    std::string base = without_trailing_slashes(*server);
    if (!base.empty()) return base;
  }
  if (const auto toolkit = env_text("QUILLMARROW_TOOLKIT_URL")) {
    std::string base = without_trailing_slashes(toolkit->substr(0, toolkit->find("/v1/toolkit")));
    if (!base.empty()) return base;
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
