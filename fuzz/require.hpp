#pragma once
// A broken property stops the fuzzer at the input that broke it, in every build type.
#include <cstdlib>

namespace fuzz {

inline void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace fuzz
