/*
 * Opens links and folders with the desktop's default handlers and shows single items in the file
 * manager. Links go straight to the launcher, while paths must be absolute and are checked on
 * disk, then turned into file URIs. An empty result means success; otherwise the Failure carries
 * text for the caller.
 */
#include "platform/desktop_opener.hpp"

#include "base/result.hpp"
#include "common/os_error.hpp"
#include "shell/origin_rules.hpp"

#include <gio/gio.h>

#include <cerrno>
#include <filesystem>

namespace qm::platform {

namespace {

// Takes ownership of the error and frees it, so callers must not touch the pointer afterwards.
// Null is accepted.
std::string take_error(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

Result<std::string> file_uri(const std::string& path) {
  GError* error = nullptr;
  char* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!uri) return Failure{take_error(error)};
  std::string result = uri;
  g_free(uri);
  return result;
}

// The file manager's own "show this item" call; false when no file manager answers it.
bool show_in_file_manager(const std::string& uri) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    take_error(error);
    return false;
  }
  const char* uris[] = {uri.c_str(), nullptr};
  // Blocks the calling thread for up to 5000 ms. "(^ass)" packs the null-terminated array and an
  // empty startup id, and the call consumes that floating variant. With NO_AUTO_START a file
  // manager that is not running is not started, so the call fails and `reveal` falls back.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1", "ShowItems",
      g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr, &error);
  g_object_unref(bus);
  if (!reply) {
    take_error(error);
    return false;
  }
  g_variant_unref(reply);
  return true;
}

}  // namespace

MaybeFailure launch_uri_with_system(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return std::nullopt;
  return Failure{take_error(error)};
}

MaybeFailure DesktopOpener::open(const std::string& target) {
  if (shell::is_external_link(target)) return launch_uri_with_system(target);
  const Failure refused{"Refusing to open " + target + ": only web, mail and phone links and folders are opened."};
  if (!target.starts_with('/')) return refused;
  std::error_code status;
  // A folder goes on to the launcher. An existing file such as /tmp/a.txt gets the refusal, and a
  // missing path gets the system's error text.
  if (!std::filesystem::is_directory(target, status)) {
    if (status) return Failure{os_error_text(status)};
    if (std::filesystem::exists(target, status)) return refused;
    return Failure{os_error_text(ENOENT)};
  }
  return file_uri(target).and_then(launch_uri_with_system);
}

MaybeFailure DesktopOpener::reveal(const std::string& path) {
  std::error_code status;
  if (!path.starts_with('/')) return Failure{"Cannot reveal " + path + ": the path is not absolute."};
  // For a path that is merely missing, `exists` returns false with no error code, so ENOENT is
  // supplied; other failures, such as denied access, keep their own code.
  if (!std::filesystem::exists(path, status)) return Failure{os_error_text(status ? status.value() : ENOENT)};
  const std::string uri = QM_TRY(file_uri(path));
  if (show_in_file_manager(uri)) return std::nullopt;
  // No file manager speaks the reveal call: open the folder that holds the item.
  return file_uri(std::filesystem::path(path).parent_path().string()).and_then(launch_uri_with_system);
}

}  // namespace qm::platform
