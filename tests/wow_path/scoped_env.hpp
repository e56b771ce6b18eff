#pragma once
// The environment of a game folder search test: only the fake home and prefixes the test builds.
#include "support/scoped_env.hpp"

class ScopedEnv : public test_support::ScopedEnv {
 public:
  ScopedEnv() {
    for (const char* name :
         {"HOME", "WINEPREFIX", "XDG_DATA_HOME", "WOW_RETAIL_PATH", "ProgramData", "ProgramFiles", "ProgramFiles(x86)"})
      unset(name);
  }
};
