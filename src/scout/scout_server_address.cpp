/*
 * Picks the base address from the first source that yields one, and works it out again on each
 * call.
 */
#include "scout/scout_server_address.hpp"

#include "auth/server_address.hpp"
#include "common/environment.hpp"

#include <string_view>
#include <utility>

namespace qm::scout {

std::string scout_server_base_url() {
  if (auto server = auth::server_url_variable()) return std::move(*server);
  if (const auto toolkit = read_environment("QUILLMARROW_TOOLKIT_URL", EnvironmentValue::trimmed_text)) {
    const std::string_view address = auth::without_trailing_slashes(*toolkit);
    // Cuts at the first match: "a/v1/b/v1/c" gives "a". The request paths bring their own "/v1/".
    if (const auto cut = address.find("/v1/"); cut != std::string_view::npos) {
      return std::string(address.substr(0, cut));
    }
  }
  return std::string(auth::builtin_server_url());
}

}  // namespace qm::scout
