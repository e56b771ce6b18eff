#include "auth/session_token.hpp"

namespace qm {

namespace {
bool is_white_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

const CredentialEntry& session_credential_entry() {
  static const CredentialEntry entry{"Quillmarrow", "server-session"};
  return entry;
}

std::optional<std::string> read_session(CredentialStore& store) {
  std::optional<std::string> secret = store.read(session_credential_entry());
  if (!secret) return std::nullopt;
  std::string_view token = *secret;
  while (!token.empty() && is_white_space(token.front())) token.remove_prefix(1);
  while (!token.empty() && is_white_space(token.back())) token.remove_suffix(1);
  if (token.empty()) return std::nullopt;
  return std::string(token);
}

std::optional<std::string> store_session(CredentialStore& store, std::string_view token) {
  return store.write(session_credential_entry(), token);
}

void delete_session(CredentialStore& store) { store.remove(session_credential_entry()); }

}  // namespace qm
