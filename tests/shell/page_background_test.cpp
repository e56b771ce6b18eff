#include "shell/page_background.hpp"

#include "support/source_dir.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The windows start in the colour the page paints behind everything; a change of the page's
// colour that left them behind would flash the old one at every start.
TEST(PageBackground, IsThePagesOwnBackgroundColour) {
  const std::string styles = test_support::read_file(test_support::source_dir() / "ui/src/styles/index.css");
  EXPECT_NE(styles.find("--bg-app: " + std::string(qm::shell::kPageBackgroundColor) + ";"), std::string::npos)
      << "ui/src/styles/index.css no longer paints --bg-app in " << qm::shell::kPageBackgroundColor;
}

}  // namespace
