#pragma once
// Declaring a record once makes it read (from text or a parsed Value), and write in the compact
// and the pretty form, all from that one declaration:
//
//   struct InstallTarget {
//     std::string type = "addon";               // member initialisers: the values of absent keys
//     std::string path;
//     std::optional<std::string> addon_folder;  // optional: null and absent both read as absent
//     std::vector<std::string> expected_files;
//     bool multi_folder = false;
//   };
//
//   template <>
//   struct json::Layout<InstallTarget> {
//     static constexpr std::string_view name = "InstallTarget";  // errors: "struct InstallTarget"
//     static constexpr auto fields = std::tuple{
//         json::field("type", &InstallTarget::type),
//         json::field("path", &InstallTarget::path),
//         json::field("addonFolder", &InstallTarget::addon_folder, json::omit_absent),
//         json::field("expectedFiles", &InstallTarget::expected_files),
//         json::field("multiFolder", &InstallTarget::multi_folder, json::only_true),
//     };
//   };
//
// Fields are written in the order declared. Each has one rule for its missing value:
//   json::always       always written; an absent optional is written as null (the default)
//   json::omit_absent  an optional left out when absent
//   json::omit_empty   a text, list or map left out when empty
//   json::only_true    a boolean left out when false
// On reading, keys match exactly; unknown keys are read over; a key given twice fails with
// "duplicate field `k`"; a record given as an array takes its values in declared order (fewer
// take the defaults, more fail). `.required()` makes an absent key fail with "missing field `k`";
// `.alias("k")` accepts a second key for the same field. `json::derived("k", &rule)` is a key
// written from the whole record by `rule` and read over, never stored: a flag the reader gets
// from the one rule instead of working it out again. A Layout that also declares
// `static constexpr bool object_only = true;` refuses the array form.
// Member types: std::string, bool, std::int32_t, std::int64_t, std::uint32_t, std::uint64_t, double,
// json::Value, other records, and std::optional / std::vector / std::map<std::string, _> of them.
//
// A record read or written in many files declares after its Layout
//   extern template struct json::RecordCodec<InstallTarget>;
// and one source file compiles its forms once with
//   template struct json::RecordCodec<InstallTarget>;
#include "json/codec.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace qm::json {

enum class Presence { always, omit_absent, omit_empty, only_true };
inline constexpr Presence always = Presence::always;
inline constexpr Presence omit_absent = Presence::omit_absent;
inline constexpr Presence omit_empty = Presence::omit_empty;
inline constexpr Presence only_true = Presence::only_true;

// A closed set of words a text member holds, declared once with the name the page's union takes.
struct WordSet {
  std::string_view name;
  std::span<const std::string_view> words;
};

template <class Owner, class Member>
struct Field {
  std::string_view key;
  Member Owner::*member;
  Presence presence = Presence::always;
  std::string_view other_key = {};
  bool is_required = false;
  const WordSet* word_set = nullptr;

  constexpr Field alias(std::string_view second_key) const {
    Field copy = *this;
    copy.other_key = second_key;
    return copy;
  }
  constexpr Field required() const {
    Field copy = *this;
    copy.is_required = true;
    return copy;
  }
  // Read and written as any text; only the TypeScript form narrows it to the set's union.
  constexpr Field one_of(const WordSet& set) const {
    static_assert(std::is_same_v<Member, std::string>, "only a text member holds words");
    Field copy = *this;
    copy.word_set = &set;
    return copy;
  }
};

template <class Owner, class Member>
constexpr Field<Owner, Member> field(std::string_view key, Member Owner::*member, Presence presence = always) {
  return Field<Owner, Member>{key, member, presence};
}

template <class Owner, class Value>
struct DerivedField {
  std::string_view key;
  Value (*rule)(const Owner&);
  std::string_view other_key = {};
  bool is_required = false;
};

template <class Owner, class Value>
constexpr DerivedField<Owner, Value> derived(std::string_view key, Value (*rule)(const Owner&)) {
  return DerivedField<Owner, Value>{key, rule};
}

// Specialised once per record with `name` and `fields` (see the top of this file).
template <class T>
struct Layout;

template <class T>
concept Record = requires {
  Layout<T>::name;
  Layout<T>::fields;
};

template <class T>
constexpr bool reads_array_form() {
  if constexpr (requires { Layout<T>::object_only; }) {
    return !Layout<T>::object_only;
  } else {
    return true;
  }
}

struct FieldShape {
  std::string_view key;
  std::string_view other_key;
  bool required;
};

// The declared field a key names, or fields.size() for a key the record does not have.
std::size_t find_field(std::span<const FieldShape> fields, std::string_view key);
std::string duplicate_field(std::string_view key);
std::string missing_field(std::string_view key);
std::string record_too_short(std::string_view name, std::size_t index, std::size_t field_count);

template <class Member>
bool is_written(Presence presence, const Member& value) {
  // For one member type, `if constexpr` may leave two cases alike; as written they differ.
  // NOLINTBEGIN(bugprone-branch-clone)
  switch (presence) {
    case Presence::always:
      return true;
    case Presence::omit_absent:
      if constexpr (requires { value.has_value(); }) return value.has_value();
      break;
    case Presence::omit_empty:
      if constexpr (requires { value.empty(); }) return !value.empty();
      break;
    case Presence::only_true:
      if constexpr (std::is_same_v<Member, bool>) return value;
      break;
  }
  // NOLINTEND(bugprone-branch-clone)
  return true;
}

// A record's reading and writing. The members are defined below, outside the class, so that a
// record whose header declares `extern template struct json::RecordCodec<R>;` (and whose forms
// one source file instantiates with `template struct json::RecordCodec<R>;`) is compiled once,
// not in every file that reads or writes it. Records without such a pair are compiled where used.
template <class T>
struct RecordCodec {
  static void read(Source& source, T& out);
  static void write(Writer& writer, const T& value);
};

template <Record T>
struct Codec<T> : RecordCodec<T> {};

namespace record_form {

template <class T>
inline constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<decltype(Layout<T>::fields)>>;

template <class T>
inline constexpr auto field_shapes = std::apply(
    [](const auto&... each) {
      return std::array<FieldShape, sizeof...(each)>{FieldShape{each.key, each.other_key, each.is_required}...};
    },
    Layout<T>::fields);

template <class T, class Member>
void read_member(Source& source, T& out, const Field<T, Member>& declared) {
  Codec<Member>::read(source, out.*declared.member);
}

// What the rule makes of the record is not the record's to read back.
template <class T, class Value>
void read_member(Source& source, T& /*out*/, const DerivedField<T, Value>& /*declared*/) {
  source.skip();
}

template <class T, std::size_t... I>
void read_field(Source& source, T& out, std::size_t index, std::index_sequence<I...>) {
  ((index == I ? read_member(source, out, std::get<I>(Layout<T>::fields)) : void()), ...);
}

template <class T>
void read_field(Source& source, T& out, std::size_t index) {
  read_field(source, out, index, std::make_index_sequence<field_count<T>>{});
}

template <class T>
void read_object(Source& source, T& out) {
  constexpr auto& shapes = field_shapes<T>;
  std::array<bool, field_count<T>> seen{};
  source.begin_object();
  while (const auto key = source.next_key()) {
    const std::size_t index = find_field(shapes, *key);
    if (index == field_count<T>) {
      source.begin_member_value();
      source.skip();
      continue;
    }
    if (seen[index]) source.fail(duplicate_field(shapes[index].key));
    seen[index] = true;
    source.begin_member_value();
    read_field(source, out, index);
  }
  source.end_object();
  for (std::size_t index = 0; index < field_count<T>; ++index) {
    if (shapes[index].required && !seen[index]) source.fail(missing_field(shapes[index].key));
  }
}

template <class T>
void read_array(Source& source, T& out) {
  constexpr auto& shapes = field_shapes<T>;
  constexpr std::size_t count = field_count<T>;
  source.begin_array();
  for (std::size_t index = 0; index < count; ++index) {
    if (!source.next_element()) {
      source.end_array();
      for (std::size_t rest = index; rest < count; ++rest) {
        if (shapes[rest].required) source.fail(record_too_short(Layout<T>::name, rest, count));
      }
      return;
    }
    read_field(source, out, index);
  }
  source.end_array();
}

template <class T, class Member>
void write_field(Writer& writer, const T& value, const Field<T, Member>& declared) {
  const Member& member = value.*declared.member;
  if (!is_written(declared.presence, member)) return;
  writer.key(declared.key);
  Codec<Member>::write(writer, member);
}

template <class T, class Value>
void write_field(Writer& writer, const T& value, const DerivedField<T, Value>& declared) {
  writer.key(declared.key);
  Codec<Value>::write(writer, declared.rule(value));
}

}  // namespace record_form

template <class T>
void RecordCodec<T>::read(Source& source, T& out) {
  switch (source.peek()) {
    case Kind::object:
      record_form::read_object(source, out);
      return;
    case Kind::array:
      if constexpr (reads_array_form<T>()) {
        record_form::read_array(source, out);
        return;
      }
      break;
    default:
      break;
  }
  source.fail_invalid_type("struct " + std::string(Layout<T>::name));
}

template <class T>
void RecordCodec<T>::write(Writer& writer, const T& value) {
  writer.begin_object();
  std::apply([&](const auto&... each) { (record_form::write_field(writer, value, each), ...); }, Layout<T>::fields);
  writer.end_object();
}

}  // namespace qm::json
