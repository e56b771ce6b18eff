#pragma once
// Reads a command's arguments by key from the argument object, the way every command does:
// a missing or null key is absent for an optional argument and fails for a required one; a value
// of the wrong kind fails with the JSON reader's own text; keys nobody asks for are ignored.
// A failure throws ArgumentError carrying the whole "invalid args `{}` for command `{}`: {}" text.
//
// A body reads only the keys its table entry declares, each as required or optional as declared:
// reading another is a programming error (std::logic_error), which every call of the command shows.
#include "json/codec.hpp"

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm {

class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A key of a command's argument object, as the command's table entry declares it.
struct ArgumentKey {
  std::string key;
  bool required = true;
  friend bool operator==(const ArgumentKey&, const ArgumentKey&) = default;
};

class CommandArgs {
 public:
  // `arguments_json` is absent when the call carried a raw byte payload instead of an object.
  CommandArgs(std::string_view command, std::span<const ArgumentKey> declared,
              const std::optional<std::string>& arguments_json);

  template <json::Decodable T>
  T required(std::string_view key) const {
    check_declared(key, true);
    const json::Value* value = member(key);
    if (!value) fail(key, "command " + std::string(command_) + " missing required key " + std::string(key));
    return decoded<T>(key, *value);
  }

  template <json::Decodable T>
  std::optional<T> optional(std::string_view key) const {
    check_declared(key, false);
    const json::Value* value = member(key);
    if (!value || value->is_null()) return std::nullopt;
    return decoded<T>(key, *value);
  }

 private:
  template <class T>
  T decoded(std::string_view key, const json::Value& value) const {
    Result<T> result = json::decode_value<T>(value);
    if (!result) fail(key, result.error());
    return std::move(result).value();
  }
  void check_declared(std::string_view key, bool required) const;
  // The member under the key, or null when the key is missing.
  const json::Value* member(std::string_view key) const;
  [[noreturn]] void fail(std::string_view key, const std::string& reason) const;

  std::string_view command_;
  std::span<const ArgumentKey> declared_;
  bool bytes_payload_ = false;
  json::Value object_;
  std::string unreadable_;  // the reader's error when the argument text is not JSON
};

}  // namespace qm
