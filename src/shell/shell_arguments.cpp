/*
 * Parses a shell command's JSON arguments once, on construction, and keeps each member under its
 * key as source text and as a parsed value. The readers then turn a value into a string, flag,
 * number, list, filter or word index. A value of the wrong type ends in fail, which throws
 * InvalidShellArguments with the key and the command. The last function stands apart and turns a
 * file extension into a glob that ignores ASCII case.
 */
#include "shell/shell_arguments.hpp"

#include "common/text/text.hpp"
#include "json/codec.hpp"
#include "json/number_text.hpp"
#include "json/source.hpp"
#include "json/text_source.hpp"

#include <cstdint>
#include <utility>

namespace qm::shell {

namespace {

// A value as the shell's errors name it: "null", "boolean `true`", "string \"a\"", "number `7`",
// "sequence" or "map".
std::string type_name(const json::Value& value) {
  if (value.is_null()) return "null";
  if (const auto* flag = value.get_if<bool>()) return "boolean `" + std::string(*flag ? "true" : "false") + "`";
  // Encoding adds the quotes and escapes any inside, so the text cannot break up the message.
  if (const auto* text = value.get_if<std::string>()) return "string " + json::encode(*text);
  if (value.get_if<json::Array>()) return "sequence";
  if (value.get_if<json::Object>()) return "map";
  // Reached only when every other kind is ruled out, so the order of these checks matters.
  return "number `" + json::number_text(value) + "`";
}

}  // namespace

ShellArguments::ShellArguments(std::string command, std::string arguments_json)
    : command_(std::move(command)), arguments_json_(std::move(arguments_json)) {
  // Empty text means no arguments, as does a JSON null below; every lookup then finds nothing.
  if (arguments_json_.empty()) return;
  try {
    // Reads the member, since the parameter of almost the same name has been moved from.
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
        // When a key comes twice, the later value replaces the earlier one.
        members_.insert_or_assign(std::move(*key), Member{text, std::move(value).value()});
      }
      source.end_object();
    }
    source.end_document();
  } catch (const json::DecodeError&) {
    // Every decoding error ends in this one message; the detail of the cause is dropped.
    throw InvalidShellArguments("invalid args for command `" + command_ + "`: the arguments are not a JSON object");
  }
}

// Always throws. The readers below rely on that: they use the checked pointer, or end without a
// return, right after calling it.
void ShellArguments::fail(std::string_view key, const std::string& reason) const {
  throw InvalidShellArguments("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + reason);
}

const ShellArguments::Member* ShellArguments::member(std::string_view key) const {
  const auto found = members_.find(key);
  // An explicit null counts as an absent argument, so callers have one case to handle. The pointer
  // returned otherwise points into the stored members.
  if (found == members_.end() || found->second.value.is_null()) return nullptr;
  return &found->second;
}

std::string ShellArguments::text_of(std::string_view key, const json::Value& value) const {
  const auto* text = value.get_if<std::string>();
  if (!text) fail(key, "invalid type: " + type_name(value) + ", expected a string");
  return *text;
}

bool ShellArguments::flag_of(std::string_view key, const json::Value& value) const {
  const auto* flag = value.get_if<bool>();
  if (!flag) fail(key, "invalid type: " + type_name(value) + ", expected a boolean");
  return *flag;
}

double ShellArguments::number_of(std::string_view key, const json::Value& value) const {
  // A number may be held in any of three types, so each is tried. Integers beyond 2^53 can be
  // rounded when they become a double.
  if (const auto* number = value.get_if<double>()) return *number;
  if (const auto* number = value.get_if<std::uint64_t>()) return static_cast<double>(*number);
  if (const auto* number = value.get_if<std::int64_t>()) return static_cast<double>(*number);
  fail(key, "invalid type: " + type_name(value) + ", expected a number");
}

const json::Array& ShellArguments::items_of(std::string_view key, const json::Value& value) const {
  const auto* items = value.get_if<json::Array>();
  if (!items) fail(key, "invalid type: " + type_name(value) + ", expected a sequence");
  // A reference into the given value, valid only as long as that value is.
  return *items;
}

FileFilter ShellArguments::filter_of(std::string_view key, const json::Value& value) const {
  const json::Value* name = value.find("name");
  const json::Value* extensions = value.find("extensions");
  if (!name || !name->get_if<std::string>() || !extensions || !extensions->get_if<json::Array>())
    fail(key, "each filter needs a name text and an extensions list");
  // The list is read under the argument's own key, not under "extensions".
  return {*name->get_if<std::string>(), value_of<std::vector<std::string>>(key, *extensions)};
}

std::size_t ShellArguments::word_index(std::string_view key, const json::Value& value,
                                       const json::WordSet& words) const {
  const std::string word = text_of(key, value);
  std::string expected;
  // The list for the error is built during the search: with the words "a" and "b", the input "c"
  // fails with "expected one of `a`, `b`". The match is exact, case included.
  for (std::size_t index = 0; index < words.words.size(); ++index) {
    if (words.words[index] == word) return index;
    expected += (index == 0 ? "`" : ", `") + std::string(words.words[index]) + "`";
  }
  fail(key, "unknown variant `" + word + "`, expected one of " + expected);
}

std::string extension_glob(const std::string& extension) {
  // A lone star matches every file, even one without a dot.
  if (extension == "*") return "*";
  std::string glob = "*.";
  for (char c : extension) {
    // Each letter becomes a pair of both cases: "png" gives "*.[pP][nN][gG]" and "7z" gives
    // "*.7[zZ]".
    if (is_ascii_letter(c)) {
      glob += '[';
      glob += to_ascii_lower(c);
      glob += to_ascii_upper(c);
      glob += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      // The backslash makes a glob character stand for itself instead of widening the pattern.
      glob += '\\';
      glob += c;
    } else {
      glob += c;
    }
  }
  return glob;
}

}  // namespace qm::shell
