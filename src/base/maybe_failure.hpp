#pragma once
// What a step that hands back no value returns: nothing when it worked, else the plain English
// text of why it failed. Its own type, so a failure left unread is a compiler warning and an
// optional text that is a value (a name, a path) is never mistaken for one. It stays an optional
// text: `return std::nullopt;`, `return "text";`, `if (auto failure = step()) return failure;`
// and comparing with std::nullopt or a text all read as before.
#include <concepts>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace qm {

class [[nodiscard]] MaybeFailure : public std::optional<std::string> {
 public:
  using std::optional<std::string>::optional;
  MaybeFailure() = default;
  MaybeFailure(std::optional<std::string> text) : std::optional<std::string>(std::move(text)) {}

  // Only for two of this type: the optional's own comparisons would both fit and clash.
  template <std::same_as<MaybeFailure> Same>
  friend bool operator==(const Same& left, const Same& right) {
    using Text = std::optional<std::string>;
    return static_cast<const Text&>(left) == static_cast<const Text&>(right);
  }

  // With a plain optional text, as optionals: without these the standard's comparison of an
  // optional with a value would take this type as the value and find two empty ones unequal.
  friend bool operator==(const MaybeFailure& left, const std::optional<std::string>& right) {
    return static_cast<const std::optional<std::string>&>(left) == right;
  }
  friend bool operator==(const std::optional<std::string>& left, const MaybeFailure& right) { return right == left; }

  // How a failed test expectation shows it (the test framework looks this name up).
  friend void PrintTo(const MaybeFailure& failure, std::ostream* out) {
    if (failure) *out << '"' << *failure << '"';
    else *out << "(no failure)";
  }
};

}  // namespace qm
