#include "shell/shell_arguments.hpp"

#include "shell/origin_rules.hpp"

#include <cctype>

namespace qm::platform {

namespace {

std::string type_name(const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
      return "null";
    case nlohmann::ordered_json::value_t::boolean:
      return "boolean `" + value.dump() + "`";
    case nlohmann::ordered_json::value_t::string:
      return "string " + value.dump();
    case nlohmann::ordered_json::value_t::array:
      return "sequence";
    case nlohmann::ordered_json::value_t::object:
      return "map";
    default:
      return "number `" + value.dump() + "`";
  }
}

std::vector<FileFilter> read_filters(const ShellArguments& arguments) {
  std::vector<FileFilter> filters;
  const nlohmann::ordered_json* list = arguments.find("filters");
  if (!list) return filters;
  if (!list->is_array()) arguments.fail("filters", "invalid type: " + type_name(*list) + ", expected a sequence");
  for (const auto& entry : *list) {
    const auto name = entry.is_object() ? entry.find("name") : entry.end();
    const auto extensions = entry.is_object() ? entry.find("extensions") : entry.end();
    if (!entry.is_object() || name == entry.end() || !name->is_string() || extensions == entry.end() ||
        !extensions->is_array())
      arguments.fail("filters", "each filter needs a name text and an extensions list");
    FileFilter filter{name->get<std::string>(), {}};
    for (const auto& extension : *extensions) {
      if (!extension.is_string())
        arguments.fail("filters", "invalid type: " + type_name(extension) + ", expected a string");
      filter.extensions.push_back(extension.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

MessageKind read_message_kind(const ShellArguments& arguments) {
  auto kind = arguments.optional_string("kind");
  if (!kind || *kind == "info") return MessageKind::Info;
  if (*kind == "warning") return MessageKind::Warning;
  if (*kind == "error") return MessageKind::Error;
  arguments.fail("kind", "unknown variant `" + *kind + "`, expected one of `info`, `warning`, `error`");
}

}  // namespace

ShellArguments::ShellArguments(std::string command, const std::string& arguments_json) : command_(std::move(command)) {
  if (arguments_json.empty()) {
    object_ = nlohmann::ordered_json::object();
    return;
  }
  object_ = nlohmann::ordered_json::parse(arguments_json, nullptr, false);
  if (object_.is_null()) object_ = nlohmann::ordered_json::object();
  if (object_.is_discarded() || !object_.is_object())
    throw InvalidShellArguments("invalid args for command `" + command_ + "`: the arguments are not a JSON object");
}

void ShellArguments::fail(const char* key, const std::string& reason) const {
  throw InvalidShellArguments("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + reason);
}

const nlohmann::ordered_json* ShellArguments::find(const char* key) const {
  auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

const nlohmann::ordered_json& ShellArguments::required(const char* key) const {
  const nlohmann::ordered_json* value = find(key);
  if (!value) fail(key, "command " + command_ + " missing required key " + key);
  return *value;
}

std::string ShellArguments::required_string(const char* key) const {
  const auto& value = required(key);
  if (!value.is_string()) fail(key, "invalid type: " + type_name(value) + ", expected a string");
  return value.get<std::string>();
}

std::optional<std::string> ShellArguments::optional_string(const char* key) const {
  if (!find(key)) return std::nullopt;
  return required_string(key);
}

bool ShellArguments::required_bool(const char* key) const {
  const auto& value = required(key);
  if (!value.is_boolean()) fail(key, "invalid type: " + type_name(value) + ", expected a boolean");
  return value.get<bool>();
}

std::optional<bool> ShellArguments::optional_bool(const char* key) const {
  if (!find(key)) return std::nullopt;
  return required_bool(key);
}

std::optional<double> ShellArguments::optional_number(const char* key) const {
  const nlohmann::ordered_json* value = find(key);
  if (!value) return std::nullopt;
  if (!value->is_number()) fail(key, "invalid type: " + type_name(*value) + ", expected a number");
  return value->get<double>();
}

nlohmann::ordered_json ShellArguments::value(const char* key) const {
  auto it = object_.find(key);
  if (it == object_.end()) fail(key, "command " + command_ + " missing required key " + key);
  return *it;
}

OpenDialogOptions read_open_dialog_options(const ShellArguments& arguments) {
  OpenDialogOptions options;
  options.title = arguments.optional_string("title");
  options.default_path = arguments.optional_string("defaultPath");
  options.directory = arguments.optional_bool("directory").value_or(false);
  options.multiple = arguments.optional_bool("multiple").value_or(false);
  options.filters = read_filters(arguments);
  return options;
}

SaveDialogOptions read_save_dialog_options(const ShellArguments& arguments) {
  return {arguments.optional_string("title"), arguments.optional_string("defaultPath"), read_filters(arguments)};
}

MessageDialogOptions read_message_dialog_options(const ShellArguments& arguments) {
  return {arguments.required_string("message"), arguments.optional_string("title"), read_message_kind(arguments)};
}

WebviewWindowOptions read_webview_window_options(const ShellArguments& arguments) {
  WebviewWindowOptions options;
  options.label = arguments.required_string("label");
  if (!is_valid_label(options.label))
    arguments.fail("label", "a window label holds only ASCII letters, digits, '-', '/', ':' and '_'");
  const std::string url = arguments.required_string("url");
  auto resolved = resolve_app_url(url);
  if (!resolved) arguments.fail("url", "a window shows only pages of the app, not " + url);
  options.url = *resolved;
  options.title = arguments.optional_string("title");
  const std::pair<const char*, std::optional<double>*> sizes[] = {{"width", &options.width},
                                                                  {"height", &options.height},
                                                                  {"minWidth", &options.min_width},
                                                                  {"minHeight", &options.min_height}};
  for (const auto& [key, target] : sizes) {
    *target = arguments.optional_number(key);
    if (*target && !(**target > 0 && **target < 100000)) arguments.fail(key, "expected a positive size in pixels");
  }
  const std::pair<const char*, bool*> flags[] = {{"resizable", &options.resizable},
                                                 {"decorations", &options.decorations},
                                                 {"transparent", &options.transparent},
                                                 {"shadow", &options.shadow},
                                                 {"alwaysOnTop", &options.always_on_top},
                                                 {"skipTaskbar", &options.skip_taskbar},
                                                 {"focus", &options.focus},
                                                 {"visible", &options.visible}};
  for (const auto& [key, target] : flags) *target = arguments.optional_bool(key).value_or(*target);
  return options;
}

ResizeEdge read_resize_edge(const ShellArguments& arguments) {
  static const std::pair<const char*, ResizeEdge> kEdges[] = {
      {"East", ResizeEdge::East},           {"North", ResizeEdge::North}, {"NorthEast", ResizeEdge::NorthEast},
      {"NorthWest", ResizeEdge::NorthWest}, {"South", ResizeEdge::South}, {"SouthEast", ResizeEdge::SouthEast},
      {"SouthWest", ResizeEdge::SouthWest}, {"West", ResizeEdge::West}};
  const std::string value = arguments.required_string("value");
  for (const auto& [name, edge] : kEdges) {
    if (value == name) return edge;
  }
  arguments.fail("value", "unknown variant `" + value +
                              "`, expected one of `East`, `North`, `NorthEast`, `NorthWest`, `South`, `SouthEast`, "
                              "`SouthWest`, `West`");
}

std::string extension_glob(const std::string& extension) {
  if (extension == "*") return "*";
  std::string glob = "*.";
  for (char c : extension) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte)) {
      glob += '[';
      glob += static_cast<char>(std::tolower(byte));
      glob += static_cast<char>(std::toupper(byte));
      glob += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      glob += '\\';
      glob += c;
    } else {
      glob += c;
    }
  }
  return glob;
}

}  // namespace qm::platform
