/*
 * Turns a few environment variables into one yes or no. The opt-in variable is read only once the
 * environment has proved to be local.
 */
#include "lib/local_config.hpp"

#include "common/text.hpp"
#include "common/utf8.hpp"
#include "lib/session_access.hpp"

#include <cstdlib>
#include <optional>
#include <string>

namespace qm {

namespace {

// The variable's value trimmed and ASCII-lowered; absent when unset or not valid UTF-8.
std::optional<std::string> normalized_env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !is_valid_utf8(value)) return std::nullopt;
  return ascii_lower(trim(value));
}

bool is_local_environment() {
  return normalized_env("QMW_ENV") == "local" || env_url_is_loopback("QUILLMARROW_SERVER_URL") ||
         env_url_is_loopback("QUILLMARROW_TOOLKIT_URL");
}

}  // namespace

bool local_config_apply_enabled() {
  if (!is_local_environment()) return true;
  const std::optional<std::string> apply = normalized_env("QUILLMARROW_LOCAL_CONFIG_APPLY");
  // An unset or invalid variable is an empty optional, which equals none of these texts, so the
  // answer is no; " On " is trimmed and lowered and counts.
  return apply == "1" || apply == "true" || apply == "yes" || apply == "on";
}

}  // namespace qm
