/*
 * Decides by text alone which addresses belong to the app, which go to the system and which
 * windows may call shell commands. The origin test is the base of the rest: command permission,
 * navigation and the resolving of new window addresses all start from it. Nothing here keeps state
 * or makes a request.
 */
#include "shell/origin_rules.hpp"

#include "common/text/text.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace qm::shell {

namespace {

// The scheme of an absolute URI (letters, digits, '+', '-', '.' before the first ':').
std::optional<std::string_view> uri_scheme(std::string_view uri) {
  auto colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  // "1a:b" has no scheme, as a scheme must begin with a letter.
  if (!std::isalpha(static_cast<unsigned char>(uri[0]))) return std::nullopt;
  for (char c : uri.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return uri.substr(0, colon);
}

}  // namespace

bool is_app_origin_uri(std::string_view uri) {
  if (uri.size() < kAppOrigin.size() || !equals_ignoring_ascii_case(uri.substr(0, kAppOrigin.size()), kAppOrigin))
    return false;
  auto rest = uri.substr(kAppOrigin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool window_holds_shell_permissions(std::string_view label) {
  return label == "main" || label.starts_with("boss-tool-overlay-");
}

bool shell_command_allowed(std::string_view window_label, std::string_view page_uri) {
  // Both must hold: a permitted window loses the commands while it shows a page of another origin.
  return window_holds_shell_permissions(window_label) && is_app_origin_uri(page_uri);
}

bool is_external_link(std::string_view uri) {
  static constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "mailto", "tel"};
  auto scheme = uri_scheme(uri);
  if (!scheme) return false;
  return std::any_of(kSchemes.begin(), kSchemes.end(),
                     [&](std::string_view allowed) { return equals_ignoring_ascii_case(*scheme, allowed); });
}

NavigationVerdict classify_navigation(std::string_view uri) {
  if (is_app_origin_uri(uri)) return NavigationVerdict::Stay;
  if (is_external_link(uri)) return NavigationVerdict::OpenExternally;
  return NavigationVerdict::Block;
}

bool is_valid_label(std::string_view label) {
  return !label.empty() && std::all_of(label.begin(), label.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

std::optional<std::string> resolve_app_url(std::string_view url) {
  if (is_app_origin_uri(url)) return std::string(url);
  // "//host" would name another host instead of a path.
  if (url.starts_with("//") || url.find('\\') != std::string_view::npos) return std::nullopt;
  // A scheme before any '/', '?' or '#' makes it an absolute URI of another origin.
  auto first_delimiter = url.find_first_of("/?#");
  auto colon = url.find(':');
  // "index.html?x=a:b" has its first colon after the '?', so it is a path. With no delimiter at
  // all the position is npos, the largest value, so "mailto:x" is refused.
  if (colon != std::string_view::npos && colon < first_delimiter) return std::nullopt;
  std::string resolved(kAppOrigin);
  if (!url.starts_with('/')) resolved += '/';
  resolved += url;
  return resolved;
}

}  // namespace qm::shell
