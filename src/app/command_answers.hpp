#pragma once
// The answers a command body gives: a value written as compact JSON, null, or an error text.
#include "app/command_surface.hpp"
#include "base/maybe_failure.hpp"
#include "base/result.hpp"
#include "json/codec.hpp"

#include <cstddef>
#include <string>
#include <type_traits>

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

// What a body of a command that answers `Answer` returned, as its answer: the answer itself, a
// Result of it, or, for a command that answers null, a MaybeFailure.
template <class Answer, class Returned>
CommandAnswer answer_of(const Returned& returned) {
  if constexpr (std::is_same_v<Returned, MaybeFailure>) {
    static_assert(std::is_same_v<Answer, std::nullptr_t>, "a body that hands back no value answers null");
    return returned ? answer_error(*returned) : answer_null();
  } else if constexpr (std::is_same_v<Returned, Result<Answer>>) {
    return answer_result(returned);
  } else {
    static_assert(std::is_same_v<Returned, Answer>, "a body returns its answer, a Result of it or a MaybeFailure");
    return answer_value(returned);
  }
}

}  // namespace qm
