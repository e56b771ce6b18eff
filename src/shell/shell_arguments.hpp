#pragma once
// Reading the arguments of the shell's own commands from the page's JSON text into their declared
// records (shell/shell_command_declarations.hpp), with the same invalid-arguments sentence the
// command table uses. A record's fields are the command's keys in the order they are read; a field
// declared `.required()` fails when its key is missing or null, any other keeps its member's initial
// value then. Members: texts, booleans, std::optional<double>, std::optional<std::string>, an enum
// whose words `ShellWords<E>` declares (in the enum's order), lists of those or of FileFilter, and
// PageJson.
#include "json/record.hpp"
#include "json/value.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace qm::shell {

// Thrown with the whole error text the page receives.
class InvalidShellArguments : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words an enum member is sent as, in the enum's order; specialised once per enum.
template <class Enum>
struct ShellWords;

// A value kept as the JSON text the page wrote, its members in the page's order.
struct PageJson {
  std::string text;
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

// The argument object of one call. Undeclared keys are ignored; a key given twice keeps its later
// value.
class ShellArguments {
 public:
  // An empty text or "null" reads as an empty object.
  ShellArguments(std::string command, std::string arguments_json);

  template <json::Record Args>
  Args read() const {
    Args args{};
    std::apply([&](const auto&... field) { (read_key(field.key, field.is_required, args.*field.member), ...); },
               json::Layout<Args>::fields);
    return args;
  }

  [[noreturn]] void fail(std::string_view key, const std::string& reason) const;

 private:
  struct Member {
    std::string_view text;  // in `arguments_json_`
    json::Value value;
  };

  template <class T>
  void read_key(std::string_view key, bool required, T& out) const {
    const Member* found = member(key);
    if (!found) {
      if (required) fail(key, "command " + command_ + " missing required key " + std::string(key));
      return;
    }
    out = value_of<T>(key, *found);
  }

  template <class T>
  T value_of(std::string_view key, const Member& found) const {
    if constexpr (std::is_same_v<T, PageJson> || std::is_same_v<T, std::optional<PageJson>>) {
      return PageJson{std::string(found.text)};
    } else {
      return value_of<T>(key, found.value);
    }
  }

  template <class T>
  T value_of(std::string_view key, const json::Value& value) const {
    if constexpr (std::is_same_v<T, std::string>) {
      return text_of(key, value);
    } else if constexpr (std::is_same_v<T, bool>) {
      return flag_of(key, value);
    } else if constexpr (std::is_same_v<T, double>) {
      return number_of(key, value);
    } else if constexpr (std::is_same_v<T, FileFilter>) {
      return filter_of(key, value);
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<T>(word_index(key, value, ShellWords<T>::set));
    } else if constexpr (requires { typename T::value_type; } &&
                         std::is_same_v<T, std::optional<typename T::value_type>>) {
      return value_of<typename T::value_type>(key, value);
    } else {
      static_assert(std::is_same_v<T, std::vector<typename T::value_type>>, "a member type the shell reads");
      T list;
      for (const json::Value& each : items_of(key, value)) list.push_back(value_of<typename T::value_type>(key, each));
      return list;
    }
  }

  std::string text_of(std::string_view key, const json::Value& value) const;
  bool flag_of(std::string_view key, const json::Value& value) const;
  double number_of(std::string_view key, const json::Value& value) const;
  const json::Array& items_of(std::string_view key, const json::Value& value) const;
  FileFilter filter_of(std::string_view key, const json::Value& value) const;
  std::size_t word_index(std::string_view key, const json::Value& value, const json::WordSet& words) const;
  // The member under the key; null when the key is missing or null.
  const Member* member(std::string_view key) const;

  std::string command_;
  std::string arguments_json_;
  std::map<std::string, Member, std::less<>> members_;
};

// A GTK glob for one extension that ignores ASCII case: "json" -> "*.[jJ][sS][oO][nN]"; "*" -> "*".
std::string extension_glob(const std::string& extension);

}  // namespace qm::shell
