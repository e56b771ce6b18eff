// Feeds arbitrary texts, as a server's redirects and records may hold them, to the address reader:
// it must never crash or read out of bounds, an address it accepts must write out in a normal form
// that reads back as the same address, and a reference resolved against one must too. The bytes
// before the first NUL are the address, those after it the reference.
#include "common/http/url.hpp"
#include "require.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace {

using fuzz::require;

auto parts(const qm::Url& url) {
  return std::tie(url.scheme, url.username, url.password, url.host, url.port, url.path, url.query, url.fragment,
                  url.has_authority);
}

// The normal form is a fixed point: it reads back as the same parts and writes out unchanged.
void require_normal(const qm::Url& url) {
  const std::string written = url.serialize();
  const auto again = qm::parse_url(written);
  require(again.has_value());
  require(parts(*again) == parts(url));
  require(again->serialize() == written);
  require(url.origin().starts_with(url.scheme + "://"));
  if (url.port) require(*url.port == url.effective_port());
}

const qm::Url& fixed_base() {
  static const qm::Url base = *qm::parse_url("https://user@example.org:8443/a/b/c?q=1#f");
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  const std::string_view address = bytes.substr(0, nul);
  const std::string_view reference = nul == std::string_view::npos ? address : bytes.substr(nul + 1);

  const auto url = qm::parse_url(address);
  if (url) {
    require_normal(*url);
    if (const auto resolved = qm::resolve_url(*url, reference)) require_normal(*resolved);
    require(qm::same_host_and_port(*url, *url));
    (void)qm::is_loopback_host(url->host);
  }
  if (const auto resolved = qm::resolve_url(fixed_base(), reference)) require_normal(*resolved);
  (void)qm::is_loopback_host(address);
  require(qm::percent_decode(qm::percent_encode_all(address)) == address);
  return 0;
}
