#pragma once
// The one base address of the guild's web service, and the endpoint addresses under it.
#include "base/result.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::auth {

// The address compiled in (the CMake setting QM_SERVER_URL): an https origin without a path.
std::string_view builtin_server_url();

// The address trimmed and without trailing "/".
std::string_view without_trailing_slashes(std::string_view address);

// QUILLMARROW_SERVER_URL trimmed and without trailing "/", when something is left of it.
std::optional<std::string> server_url_variable();

// QUILLMARROW_SERVER_URL, else the part of QUILLMARROW_TOOLKIT_URL before "/v1/toolkit", else the
// built-in address; trimmed and without trailing "/". Variables that are blank or only slashes
// are passed over.
std::string server_base_url();

// The endpoint path (such as "/auth/me") in place of the base address's path, without its query.
Result<std::string> join_server_url(std::string_view endpoint_path);

}  // namespace qm::auth
