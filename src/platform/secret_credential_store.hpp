#pragma once
// The credential store on the desktop's Secret Service (gnome-keyring, KWallet, KeePassXC),
// through libsecret. Secrets go to the default collection; nothing is ever kept in a file.
#include "auth/credential_store.hpp"
#include "base/maybe_failure.hpp"

#include <chrono>
#include <string_view>

namespace qm::platform {

// What a player reads where the desktop runs no Secret Service (a bare window manager, a desktop
// whose keyring is not started), or has no session bus to reach one through.
inline constexpr std::string_view kNoKeyringText =
    "No keyring (Secret Service) is running on this desktop, and Quillmarrow keeps your sign-in there. Start "
    "one, such as GNOME Keyring or KWallet, then sign in again.";

class SecretCredentialStore final : public auth::CredentialStore {
 public:
  // Each call gives up after the limit, so a service that never answers (a locked keyring
  // waiting on an unlock prompt nobody sees) cannot hang the caller.
  explicit SecretCredentialStore(std::chrono::milliseconds call_limit = std::chrono::seconds(10));

  std::optional<std::string> read(const auth::CredentialEntry& entry) override;
  MaybeFailure write(const auth::CredentialEntry& entry, std::string_view secret) override;
  void remove(const auth::CredentialEntry& entry) override;
  // Asks the bus for the Secret Service, starting it where the desktop starts it on demand;
  // kNoKeyringText when there is none.
  MaybeFailure reachable() override;

 private:
  std::chrono::milliseconds call_limit_;
};

}  // namespace qm::platform
