#pragma once
// Reads a command's argument record out of the argument object, the way every command does: the
// record's fields, in declared order, are the keys; each key's value is read by its member's own
// reader. A missing or null key is absent for a std::optional member and fails for any other; a
// value of the wrong kind fails with the JSON reader's own text; keys the record does not have are
// ignored. The first key that cannot be read throws ArgumentError carrying the whole
// "invalid args `{}` for command `{}`: {}" text, and no later key is looked at.
#include "json/codec.hpp"
#include "json/record.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace qm {

class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A key of a command's argument object, as its argument record declares it.
struct ArgumentKey {
  std::string key;
  bool required = true;
  friend bool operator==(const ArgumentKey&, const ArgumentKey&) = default;
};

namespace command_arguments {
template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;
}  // namespace command_arguments

// The keys of an argument record, in the order they are read; a std::optional member is optional.
template <json::Record Args>
std::vector<ArgumentKey> argument_keys() {
  return std::apply(
      [](const auto&... field) {
        return std::vector<ArgumentKey>{ArgumentKey{
            std::string(field.key),
            !command_arguments::is_optional<std::remove_cvref_t<decltype(std::declval<Args>().*field.member)>>}...};
      },
      json::Layout<Args>::fields);
}

// The argument object of one call.
class CommandArgs {
 public:
  // `arguments_json` is absent when the call carried a raw byte payload instead of an object.
  CommandArgs(std::string_view command, const std::optional<std::string>& arguments_json);

  template <json::Record Args>
  Args read() const {
    Args args{};
    std::apply([&](const auto&... field) { (read_key(field.key, args.*field.member), ...); },
               json::Layout<Args>::fields);
    return args;
  }

 private:
  template <class T>
  void read_key(std::string_view key, T& out) const {
    const json::Value* value = member(key);
    if (!value) fail(key, "command " + std::string(command_) + " missing required key " + std::string(key));
    out = decoded<T>(key, *value);
  }
  template <class T>
  void read_key(std::string_view key, std::optional<T>& out) const {
    const json::Value* value = member(key);
    if (!value || value->is_null()) return;
    out = decoded<T>(key, *value);
  }
  template <class T>
  T decoded(std::string_view key, const json::Value& value) const {
    Result<T> result = json::decode_value<T>(value);
    if (!result) fail(key, result.error());
    return std::move(result).value();
  }
  // The member under the key, or null when the key is missing.
  const json::Value* member(std::string_view key) const;
  [[noreturn]] void fail(std::string_view key, const std::string& reason) const;

  std::string_view command_;
  bool bytes_payload_ = false;
  json::Value object_;
  std::string unreadable_;  // the reader's error when the argument text is not JSON
};

}  // namespace qm
