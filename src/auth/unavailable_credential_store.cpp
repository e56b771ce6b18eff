/*
 * Answers the credential store interface with one shared object, built on first use, that holds no
 * state: reads find nothing, removals do nothing, and a write gives the reason the session cannot
 * be kept.
 */
#include "auth/unavailable_credential_store.hpp"

namespace qm {

namespace {

class UnavailableCredentialStore final : public CredentialStore {
public:
  std::optional<std::string> read(const CredentialEntry&) override { return std::nullopt; }
  std::optional<std::string> write(const CredentialEntry&, std::string_view) override {
    return "No keyring is available to keep the session: start a Secret Service such as gnome-keyring.";
  }
  void remove(const CredentialEntry&) override {}
};

}  // namespace

CredentialStore& unavailable_credential_store() {
  static UnavailableCredentialStore store;
  return store;
}

}  // namespace qm
