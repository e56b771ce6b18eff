#pragma once
// The web service's session token, kept only in the credential store.
#include "auth/credential_store.hpp"
#include "base/maybe_failure.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::auth {

// Service "Quillmarrow", account "server-session".
const CredentialEntry& session_credential_entry();

// The stored token without surrounding white space; nullopt when none is stored, it is blank,
// or the store cannot be read.
std::optional<std::string> read_session(CredentialStore& store);

// Stores the token as given; the store's error text on failure.
MaybeFailure store_session(CredentialStore& store, std::string_view token);

// Forgets the token; never fails.
void delete_session(CredentialStore& store);

}  // namespace qm::auth
