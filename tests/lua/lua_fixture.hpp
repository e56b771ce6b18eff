#pragma once
// Values for the tests of the Lua writers, written as JSON texts.
#include "json/value.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace lua_tests {

inline qm::json::Value json_of(std::string_view text) {
  qm::Result<qm::json::Value> value = qm::json::parse_value(text);
  EXPECT_TRUE(value) << value.error() << " in " << text;
  return value ? *value : qm::json::Value();
}

}  // namespace lua_tests
