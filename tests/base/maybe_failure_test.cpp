// How a MaybeFailure is made and compared: only a Failure is one, success is std::nullopt, and
// tests compare it with nothing, a text or an optional text.
#include "base/maybe_failure.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

namespace {

using qm::Failure;
using qm::MaybeFailure;

// A text is a value (a name, a path), never a failure by itself.
static_assert(std::is_convertible_v<Failure, MaybeFailure>);
static_assert(std::is_convertible_v<std::nullopt_t, MaybeFailure>);
static_assert(!std::is_constructible_v<MaybeFailure, const char*>);
static_assert(!std::is_constructible_v<MaybeFailure, std::string>);
static_assert(!std::is_constructible_v<MaybeFailure, std::optional<std::string>>);

// Success has the one spelling: `return {};` does not compile.
template <class T>
concept MadeFromEmptyBraces = requires(void (*take)(T)) {
  take({});
};
static_assert(MadeFromEmptyBraces<std::optional<std::string>>);
static_assert(!MadeFromEmptyBraces<MaybeFailure>);

TEST(MaybeFailure, ComparesWithNothingATextOrAnOptionalText) {
  const struct {
    const char* label;
    MaybeFailure failure;
    bool is_nothing;
    bool is_empty_text;
    bool is_disk_full;
  } cases[] = {
      {"success", std::nullopt, true, false, false},
      {"a failure with an empty text", Failure{""}, false, true, false},
      {"a failure", Failure{"disk full"}, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.failure == std::nullopt, c.is_nothing);
    EXPECT_EQ(c.failure == std::optional<std::string>(), c.is_nothing);
    EXPECT_EQ(c.failure == MaybeFailure(std::nullopt), c.is_nothing);
    EXPECT_EQ(c.failure == "", c.is_empty_text);
    EXPECT_EQ(c.failure == std::optional<std::string>(""), c.is_empty_text);
    EXPECT_EQ(c.failure == "disk full", c.is_disk_full);
    EXPECT_EQ(c.failure == std::string("disk full"), c.is_disk_full);
    EXPECT_EQ(std::string("disk full") == c.failure, c.is_disk_full);
    EXPECT_EQ(c.failure == std::optional<std::string>("disk full"), c.is_disk_full);
    EXPECT_EQ(c.failure == Failure{"disk full"}, c.is_disk_full);
    EXPECT_EQ(static_cast<bool>(c.failure), !c.is_nothing);
  }
}

}  // namespace
