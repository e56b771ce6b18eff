/*
 * Keeps the session token under one fixed credential entry, shared by reading, writing and
 * deleting, so the token stored here is the one found and removed later.
 */
#include "auth/session_token.hpp"

#include "common/text/text.hpp"

namespace qm::auth {

const CredentialEntry& session_credential_entry() {
  static const CredentialEntry entry{"Quillmarrow", "server-session"};
  return entry;
}

std::optional<std::string> read_session(CredentialStore& store) {
  const std::optional<std::string> secret = store.read(session_credential_entry());
  if (!secret) return std::nullopt;
  // token is a view into secret, so the return below copies it before secret goes away.
  const std::string_view token = trim(*secret);
  if (token.empty()) return std::nullopt;
  return std::string(token);
}

MaybeFailure store_session(CredentialStore& store, std::string_view token) {
  return store.write(session_credential_entry(), token);
}

void delete_session(CredentialStore& store) { store.remove(session_credential_entry()); }

}  // namespace qm::auth
