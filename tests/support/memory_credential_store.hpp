#pragma once
// A credential store held in memory, for tests that run without a keyring. The keyring itself
// is tested in tests/platform.
#include "auth/credential_store.hpp"
#include "base/maybe_failure.hpp"

#include <map>
#include <mutex>
#include <utility>

namespace test_support {

class MemoryCredentialStore final : public qm::auth::CredentialStore {
 public:
  std::optional<std::string> read(const qm::auth::CredentialEntry& entry) override {
    std::lock_guard lock(mutex_);
    const auto found = secrets_.find(key(entry));
    if (found == secrets_.end()) return std::nullopt;
    return found->second;
  }
  qm::MaybeFailure write(const qm::auth::CredentialEntry& entry, std::string_view secret) override {
    std::lock_guard lock(mutex_);
    if (write_failure_) return write_failure_;
    secrets_[key(entry)] = std::string(secret);
    return std::nullopt;
  }
  void remove(const qm::auth::CredentialEntry& entry) override {
    std::lock_guard lock(mutex_);
    secrets_.erase(key(entry));
  }
  qm::MaybeFailure reachable() override {
    std::lock_guard lock(mutex_);
    return unreachable_;
  }

  // Every later write fails with this text, as a keyring that refuses or goes away would.
  void fail_writes(std::string text) {
    std::lock_guard lock(mutex_);
    write_failure_ = qm::Failure{std::move(text)};
  }
  // From now on the store cannot be reached, as on a desktop without a keyring: it says so when
  // asked, and every write fails with the same text.
  void become_unreachable(std::string text) {
    std::lock_guard lock(mutex_);
    unreachable_ = qm::Failure{text};
    write_failure_ = qm::Failure{std::move(text)};
  }

 private:
  static std::pair<std::string, std::string> key(const qm::auth::CredentialEntry& entry) {
    return {entry.service, entry.account};
  }
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::string> secrets_;
  qm::MaybeFailure write_failure_;
  qm::MaybeFailure unreachable_;
};

}  // namespace test_support
