#include "shell/shell_arguments.hpp"

#include "common/text/text.hpp"
#include "json/codec.hpp"
#include "json/number_text.hpp"
#include "json/source.hpp"
#include "json/text_source.hpp"
#include "shell/origin_rules.hpp"

#include <cstdint>
#include <utility>

namespace qm::shell {

namespace {

// A value as the shell's errors name it: "null", "boolean `true`", "string \"a\"", "number `7`",
// "sequence" or "map".
std::string type_name(const json::Value& value) {
  if (value.is_null()) return "null";
  if (const auto* flag = value.get_if<bool>()) return "boolean `" + std::string(*flag ? "true" : "false") + "`";
  if (const auto* text = value.get_if<std::string>()) return "string " + json::encode(*text);
  if (value.get_if<json::Array>()) return "sequence";
  if (value.get_if<json::Object>()) return "map";
  return "number `" + json::number_text(value) + "`";
}

std::vector<FileFilter> read_filters(const ShellArguments& arguments) {
  std::vector<FileFilter> filters;
  const json::Value* list = arguments.find("filters");
  if (!list) return filters;
  const auto* entries = list->get_if<json::Array>();
  if (!entries) arguments.fail("filters", "invalid type: " + type_name(*list) + ", expected a sequence");
  for (const json::Value& entry : *entries) {
    const json::Value* name = entry.find("name");
    const json::Value* extensions = entry.find("extensions");
    if (!name || !name->get_if<std::string>() || !extensions || !extensions->get_if<json::Array>())
      arguments.fail("filters", "each filter needs a name text and an extensions list");
    FileFilter filter{*name->get_if<std::string>(), {}};
    for (const json::Value& extension : *extensions->get_if<json::Array>()) {
      const auto* text = extension.get_if<std::string>();
      if (!text) arguments.fail("filters", "invalid type: " + type_name(extension) + ", expected a string");
      filter.extensions.push_back(*text);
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

ShellArguments::ShellArguments(std::string command, std::string arguments_json)
    : command_(std::move(command)), arguments_json_(std::move(arguments_json)) {
  if (arguments_json_.empty()) return;
  try {
    json::TextSource source(arguments_json_);
    if (source.peek() == json::Kind::null) {
      source.read_null();
    } else {
      if (source.peek() != json::Kind::object) throw json::DecodeError("not an object");
      source.begin_object();
      while (auto key = source.next_key()) {
        source.begin_member_value();
        const std::string_view text = source.read_over();
        Result<json::Value> value = json::parse_value(text);
        if (!value) throw json::DecodeError(value.error());
        members_.insert_or_assign(std::move(*key), Member{text, std::move(value).value()});
      }
      source.end_object();
    }
    source.end_document();
  } catch (const json::DecodeError&) {
    throw InvalidShellArguments("invalid args for command `" + command_ + "`: the arguments are not a JSON object");
  }
}

void ShellArguments::fail(const char* key, const std::string& reason) const {
  throw InvalidShellArguments("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + reason);
}

const ShellArguments::Member* ShellArguments::member(const char* key) const {
  const auto found = members_.find(std::string_view(key));
  if (found == members_.end() || found->second.value.is_null()) return nullptr;
  return &found->second;
}

const json::Value* ShellArguments::find(const char* key) const {
  const Member* found = member(key);
  return found ? &found->value : nullptr;
}

std::optional<std::string_view> ShellArguments::text_of(const char* key) const {
  const Member* found = member(key);
  return found ? std::optional(found->text) : std::nullopt;
}

const json::Value& ShellArguments::required(const char* key) const {
  const json::Value* value = find(key);
  if (!value) fail(key, "command " + command_ + " missing required key " + key);
  return *value;
}

std::string ShellArguments::required_string(const char* key) const {
  const json::Value& value = required(key);
  const auto* text = value.get_if<std::string>();
  if (!text) fail(key, "invalid type: " + type_name(value) + ", expected a string");
  return *text;
}

std::optional<std::string> ShellArguments::optional_string(const char* key) const {
  if (!find(key)) return std::nullopt;
  return required_string(key);
}

bool ShellArguments::required_bool(const char* key) const {
  const json::Value& value = required(key);
  const auto* flag = value.get_if<bool>();
  if (!flag) fail(key, "invalid type: " + type_name(value) + ", expected a boolean");
  return *flag;
}

std::optional<bool> ShellArguments::optional_bool(const char* key) const {
  if (!find(key)) return std::nullopt;
  return required_bool(key);
}

std::optional<double> ShellArguments::optional_number(const char* key) const {
  const json::Value* value = find(key);
  if (!value) return std::nullopt;
  if (const auto* number = value->get_if<double>()) return *number;
  if (const auto* number = value->get_if<std::uint64_t>()) return static_cast<double>(*number);
  if (const auto* number = value->get_if<std::int64_t>()) return static_cast<double>(*number);
  fail(key, "invalid type: " + type_name(*value) + ", expected a number");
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
    if (is_ascii_letter(c)) {
      glob += '[';
      glob += to_ascii_lower(c);
      glob += to_ascii_upper(c);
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

}  // namespace qm::shell
