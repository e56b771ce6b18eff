#pragma once
// Web addresses as the URL Standard reads them, for the parts the app looks at: scheme, host,
// port, path, query and fragment. `parse_url` normalises as browsers do (scheme and host lower
// case, default port dropped, "." and ".." path segments resolved, characters outside the allowed
// sets percent-encoded), so two addresses compare equal when they name the same resource.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct Url {
  std::string scheme;  // lower case, without ":"
  std::string username;
  std::string password;
  std::string host;                     // lower case; an IPv6 address keeps its brackets; may be empty
  std::optional<uint16_t> port;         // only when given and not the scheme's default
  std::string path;                     // percent-encoded; starts with "/" for http, https, ws, wss, ftp, file
  std::optional<std::string> query;     // without the "?"
  std::optional<std::string> fragment;  // without the "#"

  bool has_authority = false;  // written with "//"

  // The port given, else the scheme's default (80, 443, 21); 0 when there is none.
  uint16_t effective_port() const;
  // "{scheme}://{host}[:{port}]"
  std::string origin() const;
  // The whole address in its normal form.
  std::string serialize() const;
};

std::optional<Url> parse_url(std::string_view text);

// An address given relative to `base` ("/path", "../x", "?q", "//host/p" or absolute) made absolute.
std::optional<Url> resolve_url(const Url& base, std::string_view reference);

// The same host and effective port (scheme not compared): the rule that keeps a credential on a
// redirect.
bool same_host_and_port(const Url& a, const Url& b);

// "localhost" (and names below it), 127.0.0.0/8 and [::1].
bool is_loopback_host(std::string_view host);

// `base` with `path` appended to its path, one "/" between them; query and fragment dropped.
Url with_appended_path(const Url& base, std::string_view path);

// Every byte that is not an ASCII letter or digit as "%" and two upper-case hex digits: for values
// placed into a request path or query string.
std::string percent_encode_all(std::string_view text);

// "%XX" sequences decoded to bytes; others kept as written.
std::string percent_decode(std::string_view text);

}  // namespace qm
