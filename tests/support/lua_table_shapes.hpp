#pragma once
// Values whose Lua tables stretch what one Lua 5.1 function can hold, for the tests of the Lua
// limits and of the presets refused for them.
#include "json/value.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace test_support {

using qm::json::Array;
using qm::json::Value;

// `per_level` numbers, then the next level, `levels` deep: the shape the issue reported.
inline Value nested_arrays(int levels, int per_level) {
  Value inner = Array{};
  for (int level = 0; level < levels; ++level) {
    Array items;
    for (int n = 1; n <= per_level; ++n) items.emplace_back(n);
    if (level > 0) items.push_back(inner);
    inner = Value(std::move(items));
  }
  return inner;
}

// Arrays nested until building the outermost needs exactly `registers` registers.
inline Value needing_registers(std::size_t registers) {
  Value value = Array{Value(1)};  // a table and one item: 2
  std::size_t needed = 2;
  while (needed < registers) {
    const std::size_t before = std::min<std::size_t>(49, registers - needed - 1);
    Array items(before, Value(0));
    items.push_back(value);
    value = Value(std::move(items));
    needed += 1 + before;
  }
  return value;
}

}  // namespace test_support
