#pragma once
// A member taken only when the document holds the expected kind of value there, the way the
// answers of outside services are read ("`name` when it is a string"). Any other value is read
// over and leaves it absent; the document around it is still read strictly, so text that is not
// JSON, or a key given twice, still fails the whole document.
#include "json/codec.hpp"
#include "json/record.hpp"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace qm::json {

template <class T>
struct WhenKind {
  bool present = false;    // the key was there, whatever it held
  std::optional<T> value;  // what it held, when that was of T's kind
};

template <class T>
inline constexpr bool is_list = false;
template <class T>
inline constexpr bool is_list<std::vector<T>> = true;

template <class T>
constexpr Kind kind_of() {
  if constexpr (std::is_same_v<T, std::string>) {
    return Kind::string;
  } else if constexpr (std::is_same_v<T, bool>) {
    return Kind::boolean;
  } else if constexpr (Record<T>) {
    return Kind::object;
  } else {
    static_assert(is_list<T>, "WhenKind holds a text, a boolean, a record or a list");
    return Kind::array;
  }
}

template <class T>
struct Codec<WhenKind<T>> {
  static void read(Source& source, WhenKind<T>& out) {
    out.present = true;
    out.value.reset();
    if (source.peek() != kind_of<T>()) {
      source.skip();
      return;
    }
    Codec<T>::read(source, out.value.emplace());
  }
};

// The value when present and of its kind, else `fallback`.
template <class T>
T value_or(const WhenKind<T>& member, T fallback) {
  return member.value ? *member.value : std::move(fallback);
}

}  // namespace qm::json
