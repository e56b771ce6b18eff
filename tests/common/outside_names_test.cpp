// The guard every path and name from outside goes through before it is joined onto a folder.
#include "common/outside_names.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

// Both slashes separate segments, and ".." is refused only as a whole segment: "a\\.." fails while
// "Some..Name/x.lua" passes. A colon right after a leading drive letter counts as leading outside;
// a later one gets its own reason.
TEST(OutsideNames, PathsAreRefusedForWhatCouldLeadElsewhere) {
  const struct {
    // A std::string keeps the NUL inside "Pkg\0x"s; as a plain C string the row would shrink to
    // "Pkg" and be accepted.
    std::string text;
    std::optional<std::string> problem;
  } cases[] = {
      {"Interface/AddOns/Pkg", std::nullopt},
      {"Interface\\AddOns\\Pkg\\Pkg.toc", std::nullopt},
      {"./Pkg//Sub/", std::nullopt},
      {"Some..Name/x.lua", std::nullopt},
      {"", std::nullopt},
      {"Pkg\0x"s, "it holds a control character"},
      {"Pkg/\x1b[31m", "it holds a control character"},
      {"Pkg\x7f", "it holds a control character"},
      {"/etc/passwd", "it leads outside the game folder"},
      {"\\\\server\\share", "it leads outside the game folder"},
      {"C:\\x", "it leads outside the game folder"},
      {"c:relative", "it leads outside the game folder"},
      {"..", "it leads outside the game folder"},
      {"a/../b", "it leads outside the game folder"},
      {"a\\..", "it leads outside the game folder"},
      {"Interface/C:/x", "it holds \":\""},
      {"file.lua:stream", "it holds \":\""},
  };
  for (const auto& c : cases) {
    // The raw text holds an escape sequence that could recolour a terminal, so the message prints
    // the visible form.
    EXPECT_EQ(qm::outside_path_problem(c.text), c.problem) << qm::shown_outside_text(c.text);
  }
}

// Names are held to more than paths: an empty text passes as a path but not as a name. For
// "../../x.lua" the separator is the reason given, not the dots.
TEST(OutsideNames, NamesMustBeOnePlainName) {
  const struct {
    std::string name;
    std::optional<std::string> problem;
  } cases[] = {
      {"Pkg", std::nullopt},
      {"My Addon-1.0.lua", std::nullopt},
      {"..hidden", std::nullopt},
      {"Äther", std::nullopt},
      {"", "it is empty"},
      {".", "it is \".\""},
      {"..", "it is \"..\""},
      {"../../x.lua", "it holds a path separator"},
      {"Pkg\\Sub", "it holds a path separator"},
      {"C:x", "it holds \":\""},
      {"Pkg\0x"s, "it holds a control character"},
      {"tab\there", "it holds a control character"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::outside_name_problem(c.name), c.problem) << qm::shown_outside_text(c.name);
  }
}

TEST(OutsideNames, RefusalsShowTheTextWithItsControlCharactersVisible) {
  EXPECT_EQ(qm::outside_name_refusal("add-on folder", "Pkg\0x"s),
            "Refused the add-on folder \"Pkg\\x00x\": it holds a control character.");
  EXPECT_EQ(qm::outside_path_refusal("../x"), "Refused the path \"../x\": it leads outside the game folder.");
  // An acceptable name yields nullopt, so the result is both the verdict and the message.
  EXPECT_EQ(qm::outside_name_refusal("file name", "ok.lua"), std::nullopt);
  // The invalid byte becomes U+FFFD, while the newline is spelled out as \x0A.
  EXPECT_EQ(qm::shown_outside_text("a\xff\nb"), "a\xEF\xBF\xBD\\x0Ab");
}

}  // namespace
