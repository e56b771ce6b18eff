/*
 * Runs a table of environment settings through local_config_apply_enabled() and compares each
 * decision with the expected one. The rows show that a local QMW_ENV, or an http or https loopback
 * address in a URL variable, turns the answer to false. QUILLMARROW_LOCAL_CONFIG_APPLY can then
 * turn it back to true.
 */
#include "common/local_config.hpp"

#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

// A variable used in a row belongs in this list too, or a value inherited from the calling shell
// could decide the rows that leave it out.
constexpr const char* kVariables[] = {"QMW_ENV", "QUILLMARROW_SERVER_URL", "QUILLMARROW_TOOLKIT_URL",
                                      "QUILLMARROW_LOCAL_CONFIG_APPLY"};

// Values are compared whole after trimming and case folding: " Local " counts as local, "locale"
// does not, and localhost.example is not localhost.
TEST(LocalConfigApply, DecidesByEnvironmentAndSwitch) {
  const struct {
    std::map<std::string, std::optional<std::string>> variables;
    bool expected;
  } cases[] = {
      {{}, true},
      {{{"QMW_ENV", "production"}}, true},
      {{{"QMW_ENV", " Local "}}, false},
      {{{"QMW_ENV", "locale"}}, true},
      {{{"QMW_ENV", "lo cal"}}, true},
      {{{"QUILLMARROW_SERVER_URL", "http://LOCALHOST:8787"}}, false},
      {{{"QUILLMARROW_SERVER_URL", "https://127.0.0.1/"}}, false},
      {{{"QUILLMARROW_SERVER_URL", "http://[::1]:9000"}}, false},
      {{{"QUILLMARROW_SERVER_URL", "http://localhost.example"}}, true},
      {{{"QUILLMARROW_SERVER_URL", "ftp://127.0.0.1"}}, true},
      {{{"QUILLMARROW_TOOLKIT_URL", "http://localhost/toolkit.json"}}, false},
      {{{"QMW_ENV", "local"}, {"QUILLMARROW_LOCAL_CONFIG_APPLY", " YES "}}, true},
      {{{"QMW_ENV", "local"}, {"QUILLMARROW_LOCAL_CONFIG_APPLY", "1"}}, true},
      {{{"QMW_ENV", "local"}, {"QUILLMARROW_LOCAL_CONFIG_APPLY", "On"}}, true},
      {{{"QMW_ENV", "local"}, {"QUILLMARROW_LOCAL_CONFIG_APPLY", "true"}}, true},
      {{{"QMW_ENV", "local"}, {"QUILLMARROW_LOCAL_CONFIG_APPLY", "2"}}, false},
      {{{"QMW_ENV", "local"}, {"QUILLMARROW_LOCAL_CONFIG_APPLY", "enabled"}}, false},
      {{{"QMW_ENV", "local"}, {"QUILLMARROW_LOCAL_CONFIG_APPLY", "false"}}, false},
      {{{"QMW_ENV", "local"}, {"QUILLMARROW_LOCAL_CONFIG_APPLY", ""}}, false},
      {{{"QMW_ENV", "local"}, {"QUILLMARROW_LOCAL_CONFIG_APPLY", "\xff"}}, false},
      {{{"QMW_ENV", "\xff"}}, true},
      {{{"QUILLMARROW_SERVER_URL", "http://localhost:1"}, {"QUILLMARROW_LOCAL_CONFIG_APPLY", "yes"}}, true},
  };
  for (const auto& c : cases) {
    test_support::ScopedEnv environment;
    // Clearing has to come before setting, or it would wipe the row's own values.
    for (const char* name : kVariables) environment.unset(name);
    for (const auto& [name, value] : c.variables) environment.set(name, value);
    std::string described;
    // All rows share one EXPECT line, so the message lists the variables to tell which row failed.
    for (const auto& [name, value] : c.variables) described += name + "=" + value.value_or("") + " ";
    EXPECT_EQ(qm::local_config_apply_enabled(), c.expected) << described;
  }
}

}  // namespace
