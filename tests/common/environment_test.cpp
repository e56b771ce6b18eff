// The one environment reader: which values count as unset, and what each form keeps.
#include "common/environment.hpp"

#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

namespace {

using qm::EmptyValue;
using qm::EnvironmentValue;

constexpr const char* kVariable = "QM_TEST_ENVIRONMENT_READER";

TEST(Environment, EachFormKeepsWhatItsCallersNeed) {
  const struct {
    std::optional<std::string> value;
    EnvironmentValue form;
    EmptyValue empty;
    std::optional<std::string> read;
  } cases[] = {
      {std::nullopt, EnvironmentValue::path, EmptyValue::kept, std::nullopt},
      {std::nullopt, EnvironmentValue::trimmed_text, EmptyValue::kept, std::nullopt},
      {"", EnvironmentValue::path, EmptyValue::unset, std::nullopt},
      {"", EnvironmentValue::text, EmptyValue::unset, std::nullopt},
      {"", EnvironmentValue::text, EmptyValue::kept, ""},
      {" /home/a b/ ", EnvironmentValue::path, EmptyValue::unset, " /home/a b/ "},
      {" /home/a b/ ", EnvironmentValue::text, EmptyValue::unset, " /home/a b/ "},
      {" \t https://guild.example/ \xE3\x80\x80", EnvironmentValue::trimmed_text, EmptyValue::unset,
       "https://guild.example/"},
      // Blank counts as empty only once trimmed.
      {" \t", EnvironmentValue::text, EmptyValue::unset, " \t"},
      {" \t", EnvironmentValue::trimmed_text, EmptyValue::unset, std::nullopt},
      {" \t", EnvironmentValue::trimmed_text, EmptyValue::kept, ""},
      // A path may hold any bytes; a text that is not UTF-8 counts as unset.
      {"/games/\xFF", EnvironmentValue::path, EmptyValue::unset, "/games/\xFF"},
      {"/games/\xFF", EnvironmentValue::text, EmptyValue::unset, std::nullopt},
      {" \xC3\x28 ", EnvironmentValue::trimmed_text, EmptyValue::kept, std::nullopt},
  };
  for (const auto& each : cases) {
    test_support::ScopedEnv env;
    env.set(kVariable, each.value);
    EXPECT_EQ(qm::read_environment(kVariable, each.form, each.empty), each.read)
        << each.value.value_or("(unset)") << " as form " << static_cast<int>(each.form);
  }
}

}  // namespace
