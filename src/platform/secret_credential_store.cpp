/*
 * Reads, stores and clears sign-in secrets through libsecret's blocking calls, each found by its
 * service and account attributes. A CallDeadline runs beside each call: its watchdog thread
 * cancels the call when the limit passes, and its expired flag tells a timeout from an error the
 * service gave. When a write fails with an answer, a ping to the Secret Service decides whether
 * the user reads the library's error or the advice to start a keyring. The same ping alone answers
 * reachable.
 */
#include "platform/secret_credential_store.hpp"

#include "base/result.hpp"

#include <libsecret/secret.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace qm::platform {

namespace {

// The schema is static because its address is handed out. Its name and attribute names are part of
// the lookup, so changing one hides the secrets already stored; the entry with a null name ends
// the attribute list.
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
    // Started in the body, when the mutex, the condition and both flags already exist for the
    // thread to use.
    watchdog_ = std::thread([this, limit] {
      std::unique_lock lock(mutex_);
      // The predicate catches a call that ended before this wait began, and ignores spurious
      // wakeups. With a limit of 10 s, a call ending after 2 s makes the wait return true at once;
      // otherwise it returns false at 10 s and the call is cancelled.
      if (!ended_.wait_for(lock, limit, [this] { return done_; })) {
        // Set before the cancel, so the caller that the cancel wakes already finds the deadline
        // expired.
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
    // The join comes before the unref, since the watchdog may still be cancelling through the
    // object.
    watchdog_.join();
    g_object_unref(cancellable_);
  }
  // The watchdog holds this object's address, so the object must stay where it was built.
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

// Takes over the error and frees it, so it must not be null or be used afterwards. The deadline is
// asked first because a cancelled call's own error would speak only of the cancel.
std::string error_text(GError* error, CallDeadline& deadline) {
  std::string text = deadline.expired() ? "the keyring did not answer in time" : error->message;
  g_error_free(error);
  return text;
}

// The bus's answers when nothing owns the service's name and nothing could start an owner.
bool names_no_service(const GError* error) {
  if (error->domain != G_DBUS_ERROR) return false;
  switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_FORK_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
    case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
    case G_DBUS_ERROR_SPAWN_FAILED:
    case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_FILE_INVALID:
      return true;
    default:
      return false;
  }
}

// Whether a Secret Service answers on the session bus: a ping to its well-known name, which the
// bus starts an owner for where the desktop provides one, as it would for a store. False without
// a session bus; the failure's text when the bus or the service fails otherwise.
Result<bool> secret_service_answers(std::chrono::milliseconds limit) {
  CallDeadline deadline(limit);
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, deadline.cancellable(), &error);
  if (!bus) {
    // Failing to get a bus counts as having no service, unless the limit ran out, which proves
    // nothing about the service.
    if (deadline.expired()) return Failure{error_text(error, deadline)};
    g_error_free(error);
    return false;
  }
  // The -1 leaves GDBus its default timeout; the cancellable ends the call sooner when the limit
  // is shorter.
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
                                                "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, -1, deadline.cancellable(), &error);
  g_object_unref(bus);
  if (reply) {
    g_variant_unref(reply);
    return true;
  }
  if (!deadline.expired() && names_no_service(error)) {
    g_error_free(error);
    return false;
  }
  return Failure{error_text(error, deadline)};
}

}  // namespace

SecretCredentialStore::SecretCredentialStore(std::chrono::milliseconds call_limit) : call_limit_(call_limit) {}

std::optional<std::string> SecretCredentialStore::read(const auth::CredentialEntry& entry) {
  CallDeadline deadline(call_limit_);
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(credential_schema(), deadline.cancellable(), &error, "service",
                                              entry.service.c_str(), "account", entry.account.c_str(), nullptr);
  // A keyring error and a missing entry both end as no value, so the caller cannot tell them
  // apart.
  if (error) g_error_free(error);
  if (!secret) return std::nullopt;
  // Copied first, because the library's buffer has to go back through its own free function.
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
  if (error) {
    // A timeout skips the ping, which could wait for another whole limit: at 10 s each, the caller
    // could be held for nearly 20.
    const bool answered = !deadline.expired();
    std::string text = error_text(error, deadline);
    // A service that was never there, or went away since the sign-in asked for it.
    if (answered) {
      const Result<bool> answers = secret_service_answers(call_limit_);
      // Only a definite "no service" replaces the message; if the ping itself fails, the write's
      // own error stands.
      if (answers && !*answers) return Failure{std::string(kNoKeyringText)};
    }
    return Failure{std::move(text)};
  }
  if (!stored) return Failure{"the keyring refused to store the secret"};
  return std::nullopt;
}

void SecretCredentialStore::remove(const auth::CredentialEntry& entry) {
  CallDeadline deadline(call_limit_);
  GError* error = nullptr;
  // The result is dropped: an entry that was not there and a keyring that failed both return
  // quietly.
  secret_password_clear_sync(credential_schema(), deadline.cancellable(), &error, "service", entry.service.c_str(),
                             "account", entry.account.c_str(), nullptr);
  if (error) g_error_free(error);
}

MaybeFailure SecretCredentialStore::reachable() {
  const Result<bool> answers = secret_service_answers(call_limit_);
  // A ping that failed passes its own text on; a clear "no service" becomes the advice to start a
  // keyring.
  if (!answers) return answers.failure();
  if (!*answers) return Failure{std::string(kNoKeyringText)};
  return std::nullopt;
}

}  // namespace qm::platform
