/*
 * Parses, resolves and writes addresses following the URL Standard's model. `parse_url` cuts the
 * text into scheme, fragment, query, authority and path, and passes the authority to
 * `parse_authority` and `parse_host` and the path to `normalize_path`. `resolve_url` builds an
 * absolute text from the base and the reference and sends it through `parse_url` again, so both
 * ways give the same normal form. That works because `encode` leaves "%" alone: text already
 * encoded is not encoded twice.
 */
#include "common/http/url.hpp"

#include "common/text/text.hpp"
#include "common/text/utf8.hpp"

#include <unicode/uidna.h>

#include <algorithm>
#include <array>
#include <vector>

namespace qm {
namespace {

bool is_alnum(char c) { return is_ascii_letter(c) || is_ascii_digit(c); }

// 0 stands for a scheme without a known default port, which `is_special` relies on; "file" has
// none and is named there separately.
uint16_t default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return 0;
}

bool is_special(std::string_view scheme) { return default_port(scheme) != 0 || scheme == "file"; }

// The percent-encode sets of the URL Standard.
enum class EncodeSet { c0, fragment, query, special_query, path, userinfo };

// Control characters, DEL and non-ASCII bytes are encoded in every set. "%" is in none of them, so
// "%20" in the input stays "%20".
bool needs_encoding(unsigned char c, EncodeSet set) {
  if (c < 0x20 || c > 0x7E) return true;
  const auto in = [c](std::string_view chars) { return chars.find(static_cast<char>(c)) != std::string_view::npos; };
  switch (set) {
    case EncodeSet::c0:
      return false;
    case EncodeSet::fragment:
      return in(" \"<>`");
    case EncodeSet::query:
      return in(" \"#<>");
    case EncodeSet::special_query:
      return in(" \"#<>'");
    case EncodeSet::path:
      return in(" \"#<>?`{}");
    case EncodeSet::userinfo:
      return in(" \"#<>?`{}/:;=@[\\]^|");
  }
  return false;
}

// Works byte by byte, so a two-byte UTF-8 letter becomes two escapes: "é" gives "%C3%A9".
std::string encode(std::string_view text, EncodeSet set) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (needs_encoding(c, set)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// Returns -1 for a character that is no hex digit, which callers test before using the value.
int hex_value(char c) {
  if (is_ascii_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One IPv4 part: decimal, "0x" hexadecimal or leading-zero octal.
std::optional<uint64_t> ipv4_number(std::string_view part) {
  // An empty part is no number, but "0x" with nothing after it reads as 0. "0x7f" gives 127 and
  // "017" gives 15, while a lone "0" stays decimal.
  if (part.empty()) return std::nullopt;
  int radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    radix = 16;
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == '0') {
    radix = 8;
    part.remove_prefix(1);
  }
  uint64_t value = 0;
  for (char c : part) {
    const int digit = hex_value(c);
    if (digit < 0 || digit >= radix) return std::nullopt;
    value = value * radix + digit;
    // Checked after each digit, so the 64-bit value cannot overflow however long the part is.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return value;
}

bool ends_in_number(std::string_view host) {
  auto labels = split(host, '.');
  if (labels.back().empty() && labels.size() > 1) labels.pop_back();
  const std::string_view last = labels.back();
  if (all_ascii_digits(last)) return true;
  return ipv4_number(last).has_value() && last.size() >= 2 && (last[1] == 'x' || last[1] == 'X');
}

// The dotted form of a host that ends in a number, or nothing when it is no valid IPv4 address.
std::optional<std::string> parse_ipv4(std::string_view host) {
  auto parts = split(host, '.');
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<uint64_t> numbers;
  for (std::string_view part : parts) {
    const auto number = ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i)
    if (numbers[i] > 255) return std::nullopt;
  // The last part fills all the bytes the earlier parts leave. With "127.1" there are two parts,
  // so the last must be below 2^24.
  if (numbers.back() >= (1ull << (8 * (5 - numbers.size())))) return std::nullopt;
  uint64_t address = numbers.back();
  for (size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
         std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

// Converts an international name to its "xn--" form with ICU. An output beyond the 512-byte buffer
// sets a failing status and yields nothing.
std::optional<std::string> to_ascii_domain(const std::string& domain) {
  UErrorCode status = U_ZERO_ERROR;
  UIDNA* idna = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
  if (U_FAILURE(status)) return std::nullopt;
  std::array<char, 512> out{};
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  const int32_t length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                                                static_cast<int32_t>(out.size()), &info, &status);
  uidna_close(idna);
  // Empty labels and over-long labels or names are tolerated; other IDNA errors reject the host.
  if (U_FAILURE(status) ||
      (info.errors & ~(UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG)) != 0)
    return std::nullopt;
  return std::string(out.data(), static_cast<size_t>(length));
}

// Returns the host in normal form, or nothing when it is refused. Bracketed addresses are checked
// for their characters and lowercased, without being rewritten to a shorter spelling. Hosts of
// schemes that are not special are encoded but keep their case.
std::optional<std::string> parse_host(std::string_view input, bool special) {
  if (input.starts_with('[')) {
    if (!input.ends_with(']') || input.size() < 3) return std::nullopt;
    for (char c : input.substr(1, input.size() - 2))
      if (hex_value(c) < 0 && c != ':' && c != '.') return std::nullopt;
    return ascii_lower(input);
  }
  if (!special) {
    for (char c : input)
      if (std::string_view(" #/:<>?@[\\]^|", 13).find(c) != std::string_view::npos) return std::nullopt;
    return encode(input, EncodeSet::c0);
  }
  // Decoding comes before lowercasing and the checks, so "ex%41mple.com" becomes "example.com",
  // and an encoded "/" meets the forbidden-character test below like a plain one.
  const std::string decoded = percent_decode(input);
  if (!is_valid_utf8(decoded)) return std::nullopt;
  std::string domain = ascii_lower(decoded);
  const bool ascii =
      std::all_of(domain.begin(), domain.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) {
    auto converted = to_ascii_domain(domain);
    if (!converted) return std::nullopt;
    domain = ascii_lower(*converted);
  }
  if (domain.empty()) return std::nullopt;
  for (char c : domain) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || std::string_view("#%/:<>?@[\\]^|").find(c) != std::string_view::npos)
      return std::nullopt;
  }
  if (ends_in_number(domain)) return parse_ipv4(domain);
  return domain;
}

bool is_single_dot(std::string_view segment) { return segment == "." || ascii_lower(segment) == "%2e"; }

// The encoded spellings count as dots too; otherwise "%2e%2e" would pass through `normalize_path`
// as an ordinary segment.
bool is_double_dot(std::string_view segment) {
  const std::string lowered = ascii_lower(segment);
  return lowered == ".." || lowered == ".%2e" || lowered == "%2e." || lowered == "%2e%2e";
}

// A hierarchical path with "." and ".." resolved; `special` reads "\" as "/".
std::string normalize_path(std::string_view input, bool special) {
  std::string unified(input);
  if (special)
    for (char& c : unified)
      if (c == '\\') c = '/';
  std::string_view rest = unified;
  if (rest.starts_with('/')) rest.remove_prefix(1);
  std::vector<std::string> segments;
  const auto pieces = split(rest, '/');
  for (size_t i = 0; i < pieces.size(); ++i) {
    const bool last = i + 1 == pieces.size();
    if (is_double_dot(pieces[i])) {
      // ".." at the top has nothing to remove and is dropped, so "/../a" gives "/a".
      if (!segments.empty()) segments.pop_back();
      // A dot segment at the end leaves an empty segment, which keeps the trailing slash:
      // "/a/b/.." becomes "/a/", not "/a".
      if (last) segments.emplace_back();
    } else if (is_single_dot(pieces[i])) {
      if (last) segments.emplace_back();
    } else {
      segments.push_back(encode(pieces[i], EncodeSet::path));
    }
  }
  // An empty path stays empty for other schemes, while a special address gets "/".
  if (!special && input.empty()) return "";
  return "/" + join(segments, "/");
}

// Drops spaces and control characters at both ends, and tabs and line breaks anywhere, so an
// address wrapped over two lines still parses as one.
std::string strip_input(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  std::string cleaned;
  for (char c : text)
    if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
  return cleaned;
}

// "scheme" when the text starts with a valid scheme and ":".
std::optional<std::string> leading_scheme(std::string_view text) {
  // Whatever precedes the first ":" counts if it is spelled like a scheme, so "localhost:8080/x"
  // yields "localhost". A colon after a "/" does not, as "/" cannot occur in a scheme.
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !is_ascii_letter(text[0])) return std::nullopt;
  for (size_t i = 1; i < colon; ++i)
    if (!is_alnum(text[i]) && text[i] != '+' && text[i] != '-' && text[i] != '.') return std::nullopt;
  return ascii_lower(text.substr(0, colon));
}

// Fills in user, password, host and port; `url.scheme` must be set beforehand. On false `url` may
// be partly filled, and `parse_url` discards it.
bool parse_authority(std::string_view authority, bool special, Url& url) {
  // The last "@" ends the user part; earlier ones belong to it and are encoded, so "a@b@host" has
  // the user "a%40b" and the host "host".
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view userinfo = authority.substr(0, at);
    const size_t colon = userinfo.find(':');
    url.username = encode(userinfo.substr(0, colon), EncodeSet::userinfo);
    if (colon != std::string_view::npos) url.password = encode(userinfo.substr(colon + 1), EncodeSet::userinfo);
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority, port;
  const size_t bracket = authority.find(']');
  // For a bracketed host the search starts at "]", so the colons inside "[::1]:8080" are not taken
  // for the port's.
  const size_t colon =
      authority.find(':', authority.starts_with('[') && bracket != std::string_view::npos ? bracket : 0);
  if (colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (!port.empty()) {
    // Five digits at most keep `std::stoul` well within range before the 65535 test. A colon with
    // nothing after it is accepted as no port.
    if (port.size() > 5 || !all_ascii_digits(port)) return false;
    const unsigned long number = std::stoul(std::string(port));
    if (number > 65535) return false;
    if (number != default_port(url.scheme)) url.port = static_cast<uint16_t>(number);
  }
  // A file address may lack a host, and so may schemes that are not special, provided no port or
  // user name was given. For http and the like an empty host fails.
  if (host.empty()) {
    if (special && url.scheme != "file") return false;
    return port.empty() && url.username.empty();
  }
  auto parsed = parse_host(host, special);
  if (!parsed) return false;
  url.host = *parsed;
  if (url.scheme == "file" && url.host == "localhost") url.host.clear();
  return true;
}

}  // namespace

// Gives 0 when neither the address nor its scheme has a port.
uint16_t Url::effective_port() const { return port ? *port : default_port(scheme); }

// Leaves out user and password, unlike `serialize`.
std::string Url::origin() const {
  std::string text = scheme + "://" + host;
  if (port) text += ":" + std::to_string(*port);
  return text;
}

std::string Url::serialize() const {
  std::string text = scheme + ":";
  if (has_authority) {
    text += "//";
    if (!username.empty() || !password.empty()) {
      text += username;
      if (!password.empty()) text += ":" + password;
      text += "@";
    }
    text += host;
    if (port) text += ":" + std::to_string(*port);
  } else if (path.starts_with("//")) {
    // Read back, "//" would start a host: "/." keeps it a path ("a:/.//b" for the path "//b").
    text += "/.";
  }
  text += path;
  if (query) text += "?" + *query;
  if (fragment) text += "#" + *fragment;
  return text;
}

// Accepts absolute addresses; without a scheme the result is empty, and relative text belongs in
// `resolve_url`.
std::optional<Url> parse_url(std::string_view text) {
  const std::string input = strip_input(text);
  const auto scheme = leading_scheme(input);
  if (!scheme) return std::nullopt;
  Url url;
  url.scheme = *scheme;
  const bool special = is_special(url.scheme);
  std::string_view rest = std::string_view(input).substr(scheme->size() + 1);

  // The fragment is cut off before the query, because a "?" after "#" belongs to the fragment:
  // "p?a#b?c" has the query "a" and the fragment "b?c". An empty query or fragment is kept as
  // present, so "p?" keeps its "?".
  const size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    url.fragment = encode(rest.substr(hash + 1), EncodeSet::fragment);
    rest = rest.substr(0, hash);
  }
  const size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    url.query = encode(rest.substr(question + 1), special ? EncodeSet::special_query : EncodeSet::query);
    rest = rest.substr(0, question);
  }

  const auto is_slash = [special](char c) { return c == '/' || (special && c == '\\'); };
  const bool authority_follows = rest.size() >= 2 && is_slash(rest[0]) && is_slash(rest[1]);
  if (special && url.scheme != "file") {
    // Special addresses always have a host; any run of slashes introduces it.
    while (!rest.empty() && is_slash(rest.front())) rest.remove_prefix(1);
    url.has_authority = true;
  } else if (authority_follows) {
    rest.remove_prefix(2);
    url.has_authority = true;
  }
  if (url.has_authority) {
    size_t end = 0;
    while (end < rest.size() && !is_slash(rest[end])) ++end;
    if (!parse_authority(rest.substr(0, end), special, url)) return std::nullopt;
    rest.remove_prefix(end);
  }
  if (special || url.has_authority || rest.starts_with('/')) url.path = normalize_path(rest, special);
  else url.path = encode(rest, EncodeSet::c0);  // an opaque path ("mailto:someone@example.com")
  if (special && url.scheme == "file") url.has_authority = true;
  return url;
}

std::optional<Url> resolve_url(const Url& base, std::string_view reference) {
  const std::string ref = strip_input(reference);
  if (leading_scheme(ref)) return parse_url(ref);
  const bool special = is_special(base.scheme);
  const auto is_slash = [special](char c) { return c == '/' || (special && c == '\\'); };
  // A reference with its own host takes just the scheme from the base; the base's user, password
  // and port are not carried over.
  if (ref.size() >= 2 && is_slash(ref[0]) && is_slash(ref[1])) return parse_url(base.scheme + ":" + ref);

  // Keeps scheme, user, password, host and port, which the remaining forms all inherit.
  Url origin_only = base;
  origin_only.path.clear();
  origin_only.query.reset();
  origin_only.fragment.reset();
  // Without a host, a path that starts with "//" would read back as one: "/." keeps it a path.
  const auto at = [&origin_only](std::string_view path) {
    return origin_only.serialize() + (!origin_only.has_authority && path.starts_with('/') ? "/." : "") +
           std::string(path);
  };
  const std::string base_query = base.query ? "?" + *base.query : "";
  if (ref.empty()) return parse_url(at(base.path) + base_query);
  if (ref[0] == '#') return parse_url(at(base.path) + base_query + ref);
  if (ref[0] == '?') return parse_url(at(base.path) + ref);
  if (is_slash(ref[0])) return parse_url(at(ref));
  const size_t last_slash = base.path.rfind('/');
  // Everything up to and including the last slash: "/a/b" gives "/a/", and an empty path gives
  // "/".
  const std::string directory = last_slash == std::string::npos ? "/" : base.path.substr(0, last_slash + 1);
  return parse_url(at(directory + ref));
}

// Compares effective ports, so an explicit ":443" matches an https address without one. The scheme
// counts only through its default port.
bool same_host_and_port(const Url& a, const Url& b) {
  return a.host == b.host && a.effective_port() == b.effective_port();
}

bool is_loopback_host(std::string_view host) {
  const std::string lowered = ascii_lower(host);
  if (lowered == "localhost" || lowered.ends_with(".localhost")) return true;
  if (lowered == "[::1]" || lowered == "[0:0:0:0:0:0:0:1]") return true;
  const auto dotted = ends_in_number(lowered) ? parse_ipv4(lowered) : std::nullopt;
  return dotted && dotted->starts_with("127.");
}

// Joins with exactly one slash: "/v1/" and "/models" give "/v1/models". "?" and "#" in `path` are
// encoded and so cannot start a query or fragment, while "/" still separates segments. The base's
// own query and fragment are dropped.
Url with_appended_path(const Url& base, std::string_view path) {
  Url joined = base;
  std::string_view head = base.path;
  while (head.ends_with('/')) head.remove_suffix(1);
  while (path.starts_with('/')) path.remove_prefix(1);
  joined.path = std::string(head) + "/" + encode(path, EncodeSet::path);
  joined.query.reset();
  joined.fragment.reset();
  return joined;
}

// Encodes everything but ASCII letters and digits, including "-", "_" and "%", so the result can
// stand as a single query value or path segment: "a/b" gives "a%2Fb".
std::string percent_encode_all(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (is_alnum(ch)) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is copied as it stands, so "100%" and "%zz" survive
    // unchanged. Decoded bytes are not read again: "%2541" gives "%41", not "A".
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace qm
