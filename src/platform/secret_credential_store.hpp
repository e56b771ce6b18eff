#pragma once
// The credential store on the desktop's Secret Service (gnome-keyring, KWallet, KeePassXC),
// through libsecret. Secrets go to the default collection; nothing is ever kept in a file.
#include "auth/credential_store.hpp"
#include "base/maybe_failure.hpp"

#include <chrono>

namespace qm::platform {

class SecretCredentialStore final : public auth::CredentialStore {
 public:
  // Each call gives up after the limit, so a service that never answers (a locked keyring
  // waiting on an unlock prompt nobody sees) cannot hang the caller.
  explicit SecretCredentialStore(std::chrono::milliseconds call_limit = std::chrono::seconds(10));

  std::optional<std::string> read(const auth::CredentialEntry& entry) override;
  MaybeFailure write(const auth::CredentialEntry& entry, std::string_view secret) override;
  void remove(const auth::CredentialEntry& entry) override;

 private:
  std::chrono::milliseconds call_limit_;
};

}  // namespace qm::platform
