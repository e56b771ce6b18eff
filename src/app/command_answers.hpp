#pragma once
// The answers a command body gives: a value written as compact JSON, null, or an error text.
#include "app/command_surface.hpp"
#include "json/codec.hpp"

#include <string>

namespace qm {

template <json::Encodable T>
CommandAnswer answer_value(const T& value) {
  return {true, json::encode(value)};
}

inline CommandAnswer answer_null() { return {true, "null"}; }

inline CommandAnswer answer_error(std::string text) { return {false, std::move(text)}; }

template <json::Encodable T>
CommandAnswer answer_result(const Result<T>& result) {
  return result ? answer_value(*result) : answer_error(result.error());
}

}  // namespace qm
