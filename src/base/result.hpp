#pragma once
// A value, or the plain English text that says why there is none. Every operation that can
// fail hands one back; the text is what the user finally reads, so it is never a code. Steps on
// the value chain with and_then (the step may fail too) and transform (it cannot); the first
// failure passes through the rest unchanged. Where several statements use the values of steps
// that may fail, QM_TRY (below) hands each step's failure on, as it does a MaybeFailure's.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace qm {

struct Failure {
  std::string text;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(const T& value) : value_(value) {}
  Result(T&& value) : value_(std::move(value)) {}
  Result(Failure failure) : error_(std::move(failure.text)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return *value_; }
  T& value() & { return *value_; }
  T&& value() && { return *std::move(value_); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  const std::string& error() const { return error_; }
  // The failure, to hand on from a function of another result type (QM_TRY does it for you).
  Failure failure() const { return Failure{error_}; }

  // `step` takes the value and returns the next Result, or a MaybeFailure when it is the last
  // step and hands back no value; it is not called on a failure.
  template <class Step>
  auto and_then(Step&& step) const& {
    return then(*this, std::forward<Step>(step));
  }
  template <class Step>
  auto and_then(Step&& step) && {
    return then(std::move(*this), std::forward<Step>(step));
  }

  // `make` takes the value and returns the new value, which this wraps in a Result.
  template <class Make>
  auto transform(Make&& make) const& {
    return transformed(*this, std::forward<Make>(make));
  }
  template <class Make>
  auto transform(Make&& make) && {
    return transformed(std::move(*this), std::forward<Make>(make));
  }

 private:
  template <class Self, class Step>
  static auto then(Self&& self, Step&& step) {
    using Next = std::remove_cvref_t<std::invoke_result_t<Step, decltype(*std::forward<Self>(self))>>;
    static_assert(std::is_constructible_v<Next, Failure>, "and_then's step returns a Result or a MaybeFailure");
    if (!self) return Next(Failure{std::forward<Self>(self).error_});
    return Next(std::invoke(std::forward<Step>(step), *std::forward<Self>(self)));
  }

  template <class Self, class Make>
  static auto transformed(Self&& self, Make&& make) {
    using Made = Result<std::remove_cvref_t<std::invoke_result_t<Make, decltype(*std::forward<Self>(self))>>>;
    if (!self) return Made(Failure{std::forward<Self>(self).error_});
    return Made(std::invoke(std::forward<Make>(make), *std::forward<Self>(self)));
  }

  std::optional<T> value_;
  std::string error_;
};

// What QM_TRY gives for a step that worked: the Result's value, moved out.
template <class T>
T tried_value(Result<T>&& result) {
  return std::move(result).value();
}

}  // namespace qm

// The value of a step that may fail, or, when it failed, a return of its failure from the
// enclosing function, which returns a Result or a MaybeFailure:
//   const http::Client client = QM_TRY(session_client(token));
//   return fetch(client, QM_TRY(viewer_url()));
// A step that hands back no value (a MaybeFailure) is handed on the same way, as a statement:
//   QM_TRY(create_parents(target));
// A statement expression, which GCC and Clang both have: the value is the step's, moved out.
#define QM_TRY(...)                                        \
  ({                                                       \
    auto qm_try_step_ = (__VA_ARGS__);                     \
    if (!qm_try_step_.ok()) return qm_try_step_.failure(); \
    ::qm::tried_value(std::move(qm_try_step_));            \
  })
