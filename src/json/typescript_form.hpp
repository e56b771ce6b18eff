#pragma once
// The TypeScript form of declared records (json/record.hpp): one interface per record, named as
// its Layout, with its members in declared order, each typed as the writer writes it:
//
//   text → string, or the union of its words for a member declared `.one_of(words)`, boolean → boolean, any number →
//   number, json::Value → unknown, std::vector<T> → T[], std::map<std::string, T> → Record<string, T>, a record → its
//   name; an optional member written as null when absent (json::always) → `key: T | null`; a member the writer may
//   leave out (omit_absent, omit_empty, only_true) → `key?: T`; a key derived by a rule (json::derived) → `key: T` of
//   what the rule gives.
//
//   json::TypescriptForm form;
//   form.add<ScanResult>();  // ScanResult, then every record its members hold, each once
//   form.text();             // "export interface ScanResult {\n  retailPath: string | null;\n…"
//
// `type_name<T>()` gives the type of any value the codec writes (null for std::nullptr_t), adding
// the records it holds; `argument_type<T>()` the object a caller sends for a record it reads, a
// std::optional member as a key that may be left out.
#include "json/record.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace qm::json {

namespace typescript_form {
template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;
template <class T>
inline constexpr bool is_list = false;
template <class T>
inline constexpr bool is_list<std::vector<T>> = true;
template <class T>
inline constexpr bool is_text_map = false;
template <class T>
inline constexpr bool is_text_map<std::map<std::string, T>> = true;
}  // namespace typescript_form

class TypescriptForm {
 public:
  template <Record T>
  void add() {
    const std::string name(Layout<T>::name);
    const auto [known, added] = types_.try_emplace(name, typeid(T));
    if (!added) {
      if (known->second != std::type_index(typeid(T))) throw std::logic_error("two records are both named " + name);
      return;
    }
    // The record's slot is taken before its members add theirs, so each comes before the records it holds.
    const std::size_t slot = interfaces_.size();
    interfaces_.emplace_back();
    std::string text = "export interface " + name + " {\n";
    std::apply([&](const auto&... field) { (member_line(text, field), ...); }, Layout<T>::fields);
    interfaces_[slot] = text + "}\n";
  }

  // "export type Name = \"a\" | \"b\";", written once however many members hold the set; gives the name.
  std::string words(const WordSet& set) {
    std::string name(set.name);
    if (!types_.try_emplace(name, typeid(WordSet)).second) return name;
    std::string text;
    for (const std::string_view word : set.words) text += (text.empty() ? "\"" : " | \"") + std::string(word) + "\"";
    interfaces_.push_back("export type " + name + " = " + text + ";\n");
    return name;
  }

  template <class T>
  std::string type_name() {
    return type_of<T>();
  }

  // "{ key: T; other?: U }", or "Record<string, never>" for a record without fields.
  template <Record T>
  std::string argument_type() {
    std::string members;
    std::apply([&](const auto&... field) { (argument_member(members, field), ...); }, Layout<T>::fields);
    return members.empty() ? "Record<string, never>" : "{ " + members + " }";
  }

  // The interfaces in the order they were added, a blank line between them.
  std::string text() const {
    std::string all;
    for (const std::string& each : interfaces_) all += (all.empty() ? "" : "\n") + each;
    return all;
  }

 private:
  template <class Owner, class Member>
  void member_line(std::string& text, const Field<Owner, Member>& field) {
    text += "  " + std::string(field.key);
    if (field.presence == Presence::always) {
      text += ": " + member_type(field) + ";\n";
    } else if constexpr (typescript_form::is_optional<Member>) {
      text += "?: " + type_of<typename Member::value_type>() + ";\n";
    } else {
      text += "?: " + member_type(field) + ";\n";
    }
  }

  template <class Owner, class Value>
  void member_line(std::string& text, const DerivedField<Owner, Value>& field) {
    text += "  " + std::string(field.key) + ": " + type_of<Value>() + ";\n";
  }

  template <class Owner, class Member>
  void argument_member(std::string& members, const Field<Owner, Member>& field) {
    if (!members.empty()) members += "; ";
    members += std::string(field.key);
    if constexpr (typescript_form::is_optional<Member>) {
      members += "?: " + type_of<typename Member::value_type>();
    } else {
      members += ": " + member_type(field);
    }
  }

  template <class Owner, class Member>
  std::string member_type(const Field<Owner, Member>& field) {
    return field.word_set != nullptr ? words(*field.word_set) : type_of<Member>();
  }

  template <class T>
  std::string type_of() {
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return "null";
    } else if constexpr (std::is_same_v<T, std::string>) {
      return "string";
    } else if constexpr (std::is_same_v<T, bool>) {
      return "boolean";
    } else if constexpr (std::is_same_v<T, double> || !integer_name<T>.empty()) {
      return "number";
    } else if constexpr (std::is_same_v<T, Value>) {
      return "unknown";
    } else if constexpr (typescript_form::is_optional<T>) {
      return type_of<typename T::value_type>() + " | null";
    } else if constexpr (typescript_form::is_list<T>) {
      const std::string element = type_of<typename T::value_type>();
      return element.find(' ') == std::string::npos ? element + "[]" : "(" + element + ")[]";
    } else if constexpr (typescript_form::is_text_map<T>) {
      return "Record<string, " + type_of<typename T::mapped_type>() + ">";
    } else {
      static_assert(Record<T>, "a member type the record codec writes");
      add<T>();
      return std::string(Layout<T>::name);
    }
  }

  std::map<std::string, std::type_index> types_;
  std::vector<std::string> interfaces_;
};

}  // namespace qm::json
