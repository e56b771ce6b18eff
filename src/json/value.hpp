#pragma once
// A free JSON value, held normalised: object members in ascending byte order of their keys
// (a key given twice keeps its later value), integers exact as unsigned or signed 64-bit
// numbers (non-negative ones always unsigned), every other number as a double.
#include "base/result.hpp"

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm::json {

class Value;
using Array = std::vector<Value>;
using Object = std::map<std::string, Value, std::less<>>;

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool flag) : storage_(flag) {}
  template <std::integral Integer>
  requires(!std::same_as<Integer, bool>) Value(Integer number) {
    if (number < 0) {
      storage_ = static_cast<std::int64_t>(number);
    } else {
      storage_ = static_cast<std::uint64_t>(number);
    }
  }
  Value(double number) : storage_(number) {}
  Value(std::string text) : storage_(std::move(text)) {}
  Value(std::string_view text) : storage_(std::string(text)) {}
  Value(const char* text) : storage_(std::string(text)) {}
  Value(Array elements) : storage_(std::move(elements)) {}
  Value(Object members) : storage_(std::move(members)) {}

  const Storage& storage() const { return storage_; }

  bool is_null() const { return std::holds_alternative<std::monostate>(storage_); }
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&storage_);
  }
  // The member of an object under that key; null when this is no object or has no such key.
  const Value* find(std::string_view key) const;

  friend bool operator==(const Value& left, const Value& right) { return left.storage_ == right.storage_; }

 private:
  Storage storage_;
};

// Reads one whole JSON document; the error is the reader's text with " at line L column C".
Result<Value> parse_value(std::string_view text);

}  // namespace qm::json
