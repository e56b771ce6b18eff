#pragma once
// Typed reading and writing of JSON: texts, booleans, integers, optional values, lists, text
// maps, free values and declared records (json/record.hpp).
//
//   json::decode<T>(text)         reads a whole document; errors end in " at line L column C"
//   json::decode<T>(text, Utf8Check::done_by_caller)  the same for a text already checked as UTF-8
//   json::decode_value<T>(value)  reads out of a parsed Value; errors carry no position
//   json::encode(x)               compact text (command answers, hashed texts)
//   json::encode_pretty(x)        pretty text (files meant for people)
//
// Error texts are the reader's own: "invalid type: null, expected a string", "invalid value:
// integer `-1`, expected u32", "duplicate field `id`", ... A missing or null optional is absent.
#include "base/maybe_failure.hpp"
#include "base/result.hpp"
#include "json/source.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace qm::json {

// Specialised for every type that reads and writes as JSON:
//   static void read(Source&, T& out);   static void write(Writer&, const T&);
template <class T>
struct Codec;

template <class T>
concept Encodable = requires(Writer& writer, const T& value) {
  Codec<T>::write(writer, value);
};

template <class T>
concept Decodable = requires(Source& source, T& value) {
  Codec<T>::read(source, value);
};

template <>
struct Codec<std::nullptr_t> {
  static void read(Source& source, std::nullptr_t&);
  static void write(Writer& writer, std::nullptr_t) { writer.null(); }
};

template <>
struct Codec<std::string> {
  static void read(Source& source, std::string& out);
  static void write(Writer& writer, const std::string& text) { writer.string(text); }
};

template <>
struct Codec<bool> {
  static void read(Source& source, bool& out);
  static void write(Writer& writer, bool flag) { writer.boolean(flag); }
};

// Any JSON number; integers become the nearest double.
template <>
struct Codec<double> {
  static void read(Source& source, double& out);
  static void write(Writer& writer, double number) { writer.number(number); }
};

// The number at the cursor when it is an integer within [min, max]; the reader's error otherwise.
Number read_integer(Source& source, std::int64_t min, std::uint64_t max, std::string_view expected);

template <class T>
inline constexpr std::string_view integer_name = {};
template <>
inline constexpr std::string_view integer_name<std::int32_t> = "i32";
template <>
inline constexpr std::string_view integer_name<std::int64_t> = "i64";
template <>
inline constexpr std::string_view integer_name<std::uint32_t> = "u32";
template <>
inline constexpr std::string_view integer_name<std::uint64_t> = "u64";

template <class T>
requires(!integer_name<T>.empty()) struct Codec<T> {
  static void read(Source& source, T& out) {
    const Number number =
        read_integer(source, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), integer_name<T>);
    if (const auto* unsigned_value = std::get_if<std::uint64_t>(&number)) {
      out = static_cast<T>(*unsigned_value);
    } else {
      out = static_cast<T>(std::get<std::int64_t>(number));
    }
  }
  static void write(Writer& writer, T number) {
    if constexpr (std::is_signed_v<T>) {
      writer.integer(number);
    } else {
      writer.unsigned_integer(number);
    }
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static void read(Source& source, std::optional<T>& out) {
    if (source.peek() == Kind::null) {
      source.read_null();
      out.reset();
      return;
    }
    T value{};
    Codec<T>::read(source, value);
    out = std::move(value);
  }
  static void write(Writer& writer, const std::optional<T>& value) {
    if (value) {
      Codec<T>::write(writer, *value);
    } else {
      writer.null();
    }
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void read(Source& source, std::vector<T>& out) {
    if (source.peek() != Kind::array) source.fail_invalid_type("a sequence");
    source.begin_array();
    out.clear();
    while (source.next_element()) {
      Codec<T>::read(source, out.emplace_back());
    }
    source.end_array();
  }
  static void write(Writer& writer, const std::vector<T>& elements) {
    writer.begin_array();
    for (const T& element : elements) Codec<T>::write(writer, element);
    writer.end_array();
  }
};

// A map keyed by text: written in ascending byte order of its keys; a key read twice keeps the
// later value.
template <class T>
struct Codec<std::map<std::string, T>> {
  static void read(Source& source, std::map<std::string, T>& out) {
    if (source.peek() != Kind::object) source.fail_invalid_type("a map");
    source.begin_object();
    out.clear();
    while (auto key = source.next_key()) {
      source.begin_member_value();
      T value{};
      Codec<T>::read(source, value);
      out.insert_or_assign(std::move(*key), std::move(value));
    }
    source.end_object();
  }
  static void write(Writer& writer, const std::map<std::string, T>& members) {
    writer.begin_object();
    for (const auto& [key, value] : members) {
      writer.key(key);
      Codec<T>::write(writer, value);
    }
    writer.end_object();
  }
};

template <>
struct Codec<Value> {
  static void read(Source& source, Value& out);
  static void write(Writer& writer, const Value& value);
};

// Runs one typed read over a whole document or value; the error text when it fails.
MaybeFailure read_document(std::string_view text, Utf8Check check, const std::function<void(Source&)>& read);
MaybeFailure read_parsed(const Value& value, const std::function<void(Source&)>& read);

template <Decodable T>
Result<T> decode(std::string_view text, Utf8Check check = Utf8Check::each_string) {
  T out{};
  QM_TRY(read_document(text, check, [&](Source& source) { Codec<T>::read(source, out); }));
  return out;
}

template <Decodable T>
Result<T> decode_value(const Value& value) {
  T out{};
  QM_TRY(read_parsed(value, [&](Source& source) { Codec<T>::read(source, out); }));
  return out;
}

template <Encodable T>
void write(Writer& writer, const T& value) {
  Codec<T>::write(writer, value);
}

template <Encodable T>
std::string encode(const T& value) {
  Writer writer(Style::compact);
  Codec<T>::write(writer, value);
  return writer.take();
}

template <Encodable T>
std::string encode_pretty(const T& value) {
  Writer writer(Style::pretty);
  Codec<T>::write(writer, value);
  return writer.take();
}

// A text answer ("abc", a path) as a JSON string.
std::string encode(std::string_view text);

}  // namespace qm::json
