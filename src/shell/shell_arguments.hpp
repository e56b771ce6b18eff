#pragma once
// Reading the arguments of the shell's own commands from the page's JSON text, with the same
// invalid-arguments sentence the command table uses.
#include "json/value.hpp"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qm::shell {

// Thrown with the whole error text the page receives.
class InvalidShellArguments : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The argument object of one call. Missing or null optional keys read as absent; undeclared keys
// are ignored; a key given twice keeps its later value.
class ShellArguments {
 public:
  // An empty text or "null" reads as an empty object.
  ShellArguments(std::string command, std::string arguments_json);

  std::string required_string(const char* key) const;
  std::optional<std::string> optional_string(const char* key) const;
  bool required_bool(const char* key) const;
  std::optional<bool> optional_bool(const char* key) const;
  std::optional<double> optional_number(const char* key) const;
  // The value of an optional key, null when absent.
  const json::Value* find(const char* key) const;
  // The JSON text of an optional key's value as the page wrote it, its members in the page's
  // order; nothing when absent or null.
  std::optional<std::string_view> text_of(const char* key) const;

  [[noreturn]] void fail(const char* key, const std::string& reason) const;

 private:
  struct Member {
    std::string_view text;  // in `arguments_json_`
    json::Value value;
  };
  const json::Value& required(const char* key) const;
  const Member* member(const char* key) const;

  std::string command_;
  std::string arguments_json_;
  std::map<std::string, Member, std::less<>> members_;
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct OpenDialogOptions {
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  bool directory = false;
  bool multiple = false;
  std::vector<FileFilter> filters;
};

struct SaveDialogOptions {
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
};

enum class MessageKind { Info, Warning, Error };

struct MessageDialogOptions {
  std::string message;
  std::optional<std::string> title;
  MessageKind kind = MessageKind::Info;
};

enum class ResizeEdge { East, North, NorthEast, NorthWest, South, SouthEast, SouthWest, West };

struct WebviewWindowOptions {
  std::string label;
  std::string url;  // resolved onto the app's origin
  std::optional<std::string> title;
  std::optional<double> width, height, min_width, min_height;
  bool resizable = true;
  bool decorations = true;
  bool transparent = false;
  bool shadow = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool focus = true;
  bool visible = true;
};

OpenDialogOptions read_open_dialog_options(const ShellArguments& arguments);
SaveDialogOptions read_save_dialog_options(const ShellArguments& arguments);
MessageDialogOptions read_message_dialog_options(const ShellArguments& arguments);
WebviewWindowOptions read_webview_window_options(const ShellArguments& arguments);
ResizeEdge read_resize_edge(const ShellArguments& arguments);

// A GTK glob for one extension that ignores ASCII case: "json" -> "*.[jJ][sS][oO][nN]"; "*" -> "*".
std::string extension_glob(const std::string& extension);

}  // namespace qm::shell
