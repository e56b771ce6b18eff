/*
 * Decides from environment variables alone whether generated configurations may be applied. Unless
 * one of three signs marks the setup as local, the answer is yes; a local setup needs an explicit
 * opt-in value.
 */
#include "common/local_config.hpp"

#include "common/environment.hpp"
#include "common/http/url.hpp"
#include "common/text/text.hpp"

#include <optional>
#include <string>

namespace qm {

namespace {

// The variable's value trimmed and ASCII-lowered; absent when unset, blank or not valid UTF-8.
std::optional<std::string> normalized_env(const char* name) {
  const std::optional<std::string> value = read_environment(name, EnvironmentValue::trimmed_text);
  if (!value) return std::nullopt;
  return ascii_lower(*value);
}

// One sign is enough, and the checks stop at the first that holds.
bool is_local_environment() {
  return normalized_env("QMW_ENV") == "local" || env_url_is_loopback("QUILLMARROW_SERVER_URL") ||
         env_url_is_loopback("QUILLMARROW_TOOLKIT_URL");
}

}  // namespace

bool env_url_is_loopback(const char* variable) {
  const std::optional<std::string> value = read_environment(variable, EnvironmentValue::trimmed_text);
  if (!value) return false;
  const std::optional<Url> url = parse_url(*value);
  if (!url || (url->scheme != "http" && url->scheme != "https")) return false;
  return url->host == "localhost" || url->host == "127.0.0.1" || url->host == "[::1]" || url->host == "::1";
}

bool local_config_apply_enabled() {
  if (!is_local_environment()) return true;
  const std::optional<std::string> apply = normalized_env("QUILLMARROW_LOCAL_CONFIG_APPLY");
  // An unset variable is an empty optional, which equals none of these texts, so the answer is no;
  // " Yes " was normalised to "yes" and passes.
  return apply == "1" || apply == "true" || apply == "yes" || apply == "on";
}

}  // namespace qm
