/*
 * Composes one attempt's callback address from its port and secret. read_callback_request compares
 * against the same host() and path(), so a change here alters both sides.
 */
#include "auth/callback_address.hpp"

#include "common/unguessable_token.hpp"

namespace qm::auth {

std::string CallbackAddress::host() const { return "127.0.0.1:" + std::to_string(port); }

std::string CallbackAddress::path() const { return "/auth/callback/" + secret; }

std::string CallbackAddress::url() const { return "http://" + host() + path(); }

CallbackAddress new_callback_address(int port) { return {port, unguessable_token()}; }

}  // namespace qm::auth
