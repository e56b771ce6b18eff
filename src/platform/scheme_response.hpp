#pragma once
// The answer of the app:// scheme for one request, built without WebKit so it can be checked alone.
#include "shell/decoded_ui_files.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::platform {

// Scripts and styles only from the app itself (inline styles for the design kit), images also from
// data: and https, no other connections.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: https:; "
    "font-src 'self'; connect-src 'self'";

struct SchemeResponse {
  int status = 200;
  std::string reason;
  std::string content_type;
  std::shared_ptr<const std::string> body;  // decoded bytes
  std::vector<std::pair<std::string, std::string>> headers;
};

// The response for a request of host `host` and path `path` (the query and fragment already cut
// off): the embedded entry the path falls back to, decoded, with its type and the page's policy.
SchemeResponse build_scheme_response(const shell::DecodedUiFiles& files, std::string_view host, std::string_view path);

}  // namespace qm::platform
