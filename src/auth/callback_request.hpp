#pragma once
// Reading the one request a browser sends back to the sign-in listener.
#include "auth/callback_address.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::auth {

struct CallbackRequest {
  // A GET of exactly this attempt's callback path with the one Host header naming the listener:
  // the browser's return. Anything else (a port probe, a favicon, another path or secret, a page
  // elsewhere that names another host) is not, and the wait goes on.
  bool is_callback = false;
  // The first "code" query value, form-decoded; an empty value still counts as a code.
  std::optional<std::string> code;
};

// Looks only at the request line and the header lines of the bytes, decoded as UTF-8 with invalid
// sequences replaced.
CallbackRequest read_callback_request(std::string_view bytes, const CallbackAddress& address);

}  // namespace qm::auth
