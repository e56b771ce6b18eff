#pragma once
// The desktop's credential store as the core sees it: one secret per (service, account) entry.
// The platform layer implements it on the Secret Service; tests may use an in-memory store.
#include "base/maybe_failure.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::auth {

struct CredentialEntry {
  std::string service;
  std::string account;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The stored secret; nullopt when nothing is stored or the store cannot be read.
  virtual std::optional<std::string> read(const CredentialEntry& entry) = 0;
  // Stores the secret unchanged, replacing an earlier one; the store's error text on failure.
  virtual MaybeFailure write(const CredentialEntry& entry, std::string_view secret) = 0;
  // Forgets the secret; nothing stored, or a store that cannot be reached, is not reported.
  virtual void remove(const CredentialEntry& entry) = 0;
  // Nothing when the store answers, so that a secret could be stored now; else the store's reason.
  // A sign-in asks before it opens the browser, so that nobody signs in for a token with nowhere
  // to go.
  virtual MaybeFailure reachable() = 0;
};

}  // namespace qm::auth
