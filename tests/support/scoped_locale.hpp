#pragma once
// Runs part of a test in a player's locale, as the app does once GTK has taken LC_ALL from the
// desktop, and puts the test's own locale back afterwards.
#include <clocale>
#include <string>

namespace test_support {

// Desktops whose numbers take a decimal comma, and Turkish, whose "i" has no ASCII upper case.
inline constexpr const char* kPlayerLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"};

class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) : old_(std::setlocale(LC_ALL, nullptr)) {
    taken_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, old_.c_str()); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  // False when the locale is not installed (scripts/setup generates the ones above).
  bool taken() const { return taken_; }

 private:
  std::string old_;
  bool taken_ = false;
};

}  // namespace test_support
