#include "scout/scout_server_address.hpp"

#include "auth/server_address.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace qm {

namespace {

std::optional<std::string_view> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !is_valid_utf8(value)) return std::nullopt;
  return std::string_view(value);
}

std::string_view without_trailing_slashes(std::string_view text) {
  text = trim(text);
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string scout_server_base_url() {
  if (const auto server = env_text("QUILLMARROW_SERVER_URL")) {
    const std::string_view base = without_trailing_slashes(*server);
    if (!base.empty()) return std::string(base);
  }
  if (const auto toolkit = env_text("QUILLMARROW_TOOLKIT_URL")) {
    const std::string_view address = without_trailing_slashes(*toolkit);
    if (const auto cut = address.find("/v1/"); cut != std::string_view::npos) {
      return std::string(address.substr(0, cut));
    }
  }
  return std::string(builtin_server_url());
}

}  // namespace qm
