#pragma once
// Sets environment variables for one test and puts the old values back afterwards, so a search
// sees only the fake home and prefixes the test builds.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

class ScopedEnv {
public:
  ScopedEnv() {
    for (const char* name : {"HOME", "WINEPREFIX", "XDG_DATA_HOME", "WOW_RETAIL_PATH", "ProgramData", "ProgramFiles",
                             "ProgramFiles(x86)"})
      unset(name);
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  void set(const std::string& name, const std::string& value) {
    remember(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string& name) {
    remember(name);
    unsetenv(name.c_str());
  }

private:
  void remember(const std::string& name) {
    if (saved_.count(name)) return;
    const char* value = std::getenv(name.c_str());
    saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> saved_;
};
