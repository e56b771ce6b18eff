#include "platform/secret_credential_store.hpp"

#include <libsecret/secret.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace qm::platform {

namespace {

const SecretSchema* credential_schema() {
  static const SecretSchema schema = {"com.quillmarrow.Credential",
                                      SECRET_SCHEMA_NONE,
                                      {
                                          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      },
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

// Cancels the call it guards when the limit passes before the call ends.
class CallDeadline {
 public:
  explicit CallDeadline(std::chrono::milliseconds limit) : cancellable_(g_cancellable_new()) {
    watchdog_ = std::thread([this, limit] {
      std::unique_lock lock(mutex_);
      if (!ended_.wait_for(lock, limit, [this] { return done_; })) {
        expired_ = true;
        g_cancellable_cancel(cancellable_);
      }
    });
  }
  ~CallDeadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    watchdog_.join();
    g_object_unref(cancellable_);
  }
  CallDeadline(const CallDeadline&) = delete;
  CallDeadline& operator=(const CallDeadline&) = delete;

  GCancellable* cancellable() const { return cancellable_; }
  bool expired() {
    std::lock_guard lock(mutex_);
    return expired_;
  }

 private:
  GCancellable* cancellable_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  bool expired_ = false;
  std::thread watchdog_;
};

std::string error_text(GError* error, CallDeadline& deadline) {
  std::string text = deadline.expired() ? "the keyring did not answer in time" : error->message;
  g_error_free(error);
  return text;
}

}  // namespace

SecretCredentialStore::SecretCredentialStore(std::chrono::milliseconds call_limit) : call_limit_(call_limit) {}

std::optional<std::string> SecretCredentialStore::read(const auth::CredentialEntry& entry) {
  CallDeadline deadline(call_limit_);
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(credential_schema(), deadline.cancellable(), &error, "service",
                                              entry.service.c_str(), "account", entry.account.c_str(), nullptr);
  if (error) g_error_free(error);
  if (!secret) return std::nullopt;
  std::string value(secret);
  secret_password_free(secret);
  return value;
}

MaybeFailure SecretCredentialStore::write(const auth::CredentialEntry& entry, std::string_view secret) {
  // The Secret Service takes the secret as C text: a NUL inside would cut it short unnoticed.
  if (secret.find('\0') != std::string_view::npos)
    return Failure{"the secret holds a NUL character and cannot be stored"};
  const std::string label = entry.service + " (" + entry.account + ")";
  const std::string value(secret);
  CallDeadline deadline(call_limit_);
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(credential_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                     value.c_str(), deadline.cancellable(), &error, "service",
                                                     entry.service.c_str(), "account", entry.account.c_str(), nullptr);
  if (error) return Failure{error_text(error, deadline)};
  if (!stored) return Failure{"the keyring refused to store the secret"};
  return std::nullopt;
}

void SecretCredentialStore::remove(const auth::CredentialEntry& entry) {
  CallDeadline deadline(call_limit_);
  GError* error = nullptr;
  secret_password_clear_sync(credential_schema(), deadline.cancellable(), &error, "service", entry.service.c_str(),
                             "account", entry.account.c_str(), nullptr);
  if (error) g_error_free(error);
}

}  // namespace qm::platform
