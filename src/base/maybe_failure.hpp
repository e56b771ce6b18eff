#pragma once
// What a step that hands back no value returns: std::nullopt when it worked, else the Failure that
// says why not. Its own type, so a failure left unread is a compiler warning, and made only from
// those two, so a text (a name, a path) never passes for a failure: `return Failure{"text"};`,
// `return std::nullopt;`. `QM_TRY(step());` hands its failure on, as it does a Result's; `ok()`
// asks what a Result's `ok()` asks. Where the failure itself is read,
// `if (auto failure = step())` holds one and `*failure` is its text.
#include "base/result.hpp"

#include <concepts>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace qm {

class [[nodiscard]] MaybeFailure {
 public:
  // Named as an optional names it, for test matchers that look inside one.
  using value_type = std::string;

  // Success is spelled std::nullopt: `return {};` does not compile.
  explicit MaybeFailure() = default;
  MaybeFailure(std::nullopt_t) {}
  MaybeFailure(Failure failure) : text_(std::move(failure.text)) {}

  bool ok() const { return !text_.has_value(); }
  // The failure, to hand on from a function of another result type (QM_TRY does it for you). Only
  // on a failure.
  Failure failure() const { return Failure{*text_}; }

  bool has_value() const { return text_.has_value(); }
  explicit operator bool() const { return has_value(); }
  const std::string& operator*() const& { return *text_; }
  std::string& operator*() & { return *text_; }
  const std::string* operator->() const { return &*text_; }

  friend bool operator==(const MaybeFailure& left, const MaybeFailure& right) = default;
  friend bool operator==(const MaybeFailure& failure, std::nullopt_t) { return !failure; }
  // A failure with exactly this text. A template, so a text fits it exactly and never takes the
  // optional comparison below by a conversion.
  template <class Text>
  requires std::convertible_to<const Text&, std::string_view>
  friend bool operator==(const MaybeFailure& failure, const Text& text) {
    return failure && *failure == std::string_view(text);
  }
  // As optionals, for a table of expected texts; not a template, so it wins over the standard's
  // comparisons of an optional with any value.
  friend bool operator==(const MaybeFailure& failure, const std::optional<std::string>& text) {
    return failure.text_ == text;
  }

  // How a failed test expectation shows it (the test framework looks this name up).
  friend void PrintTo(const MaybeFailure& failure, std::ostream* out) {
    if (failure) *out << '"' << *failure << '"';
    else *out << "(no failure)";
  }

 private:
  std::optional<std::string> text_;
};

// What QM_TRY gives for a step with no value that worked: nothing.
inline void tried_value(MaybeFailure&&) {}

}  // namespace qm
