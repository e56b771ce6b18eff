#pragma once
// A shell command declared once: its name, its argument record, its answer and the check its
// arguments pass once read. The platform answers it (platform/shell_commands.cpp) with the record
// read through the declaration and an answer of the declared type; the page's side is generated
// from the same declaration (tools/page-contract writes its keys into commandTable.ts and its
// argument object and answer into the CommandTypes of records.ts).
#include "app/command_args.hpp"
#include "app/command_table.hpp"
#include "json/codec.hpp"
#include "json/record.hpp"
#include "json/typescript_form.hpp"
#include "shell/shell_arguments.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace qm::shell {

namespace shell_command_types {
template <class T>
inline constexpr bool is_variant = false;
template <class... T>
inline constexpr bool is_variant<std::variant<T...>> = true;
}  // namespace shell_command_types

template <json::Record Args, class Answer>
struct ShellCommand {
  using Arguments = Args;
  using Answers = Answer;

  std::string_view name;
  // Refuses, with ShellArguments::fail, what the record holds but the command cannot take; may
  // settle a member (a window's address onto the app's origin).
  void (*check)(const ShellArguments&, Args&) = nullptr;

  Args read(const ShellArguments& arguments) const {
    Args args = arguments.read<Args>();
    if (check) check(arguments, args);
    return args;
  }
};

// The TypeScript of a member the shell reads (shell/shell_arguments.hpp).
template <class T>
std::string shell_value_type(json::TypescriptForm& form) {
  if constexpr (std::is_enum_v<T>) {
    return form.words(ShellWords<T>::set);
  } else if constexpr (std::is_same_v<T, PageJson>) {
    return "unknown";
  } else if constexpr (json::typescript_form::is_optional<T>) {
    return shell_value_type<typename T::value_type>(form);
  } else if constexpr (json::typescript_form::is_list<T>) {
    return shell_value_type<typename T::value_type>(form) + "[]";
  } else {
    return form.type_name<T>();
  }
}

// "{ key: T; other?: U }": a key declared `.required()` must be sent, any other may be left out.
template <json::Record Args>
std::string shell_argument_type(json::TypescriptForm& form) {
  std::string members;
  std::apply(
      [&](const auto&... field) {
        ((members += (members.empty() ? "" : "; ") + std::string(field.key) + (field.is_required ? ": " : "?: ") +
                     shell_value_type<std::remove_cvref_t<decltype(std::declval<Args>().*field.member)>>(form)),
         ...);
      },
      json::Layout<Args>::fields);
  return members.empty() ? "Record<string, never>" : "{ " + members + " }";
}

// An answer as the codec writes it; a std::variant as the union of its alternatives.
template <class Answer>
std::string shell_answer_type(json::TypescriptForm& form) {
  if constexpr (shell_command_types::is_variant<Answer>) {
    return [&]<class... Alternative>(std::variant<Alternative...>*) {
      std::string text;
      ((text += (text.empty() ? "" : " | ") + form.type_name<Alternative>()), ...);
      return text;
    }(static_cast<Answer*>(nullptr));
  } else {
    return form.type_name<Answer>();
  }
}

template <class Answer>
std::string shell_answer_json(const Answer& answer) {
  if constexpr (shell_command_types::is_variant<Answer>) {
    return std::visit([](const auto& alternative) { return json::encode(alternative); }, answer);
  } else {
    return json::encode(answer);
  }
}

// One shell command as the page's contract writes it.
struct ShellCommandShape {
  std::string_view name;
  std::vector<ArgumentKey> arguments;
  PageTypes (*page_types)(json::TypescriptForm&);
};

template <json::Record Args, class Answer>
ShellCommandShape shape_of(const ShellCommand<Args, Answer>& command) {
  std::vector<ArgumentKey> keys = std::apply(
      [](const auto&... field) {
        return std::vector<ArgumentKey>{ArgumentKey{std::string(field.key), field.is_required}...};
      },
      json::Layout<Args>::fields);
  return {command.name, std::move(keys), [](json::TypescriptForm& form) {
            return PageTypes{shell_argument_type<Args>(form), shell_answer_type<Answer>(form)};
          }};
}

}  // namespace qm::shell
