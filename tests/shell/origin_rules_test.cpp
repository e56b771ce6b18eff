#include "shell/origin_rules.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace qm::shell;

TEST(OriginRules, ShellCommandsNeedAnAppPageInAPermittedWindow) {
  struct Case {
    const char* label;
    const char* uri;
    bool allowed;
  };
  for (const Case& c : {
           Case{"main", "app://localhost/index.html", true},
           Case{"main", "app://localhost/?overlay=averzian-board", true},
           Case{"boss-tool-overlay-imperator-averzian-board-coach", "app://localhost/?overlay=x", true},
           Case{"boss-tool-overlay-", "app://localhost/", true},
           Case{"boss-tool-overlay", "app://localhost/", false},
           Case{"Main", "app://localhost/", false},
           Case{"settings", "app://localhost/", false},
           Case{"main", "app://localhost.evil.example/", false},
           Case{"main", "app://localhostevil/", false},
           Case{"main", "https://localhost/", false},
           Case{"main", "about:blank", false},
           Case{"main", "", false},
       }) {
    EXPECT_EQ(shell_command_allowed(c.label, c.uri), c.allowed) << c.label << " " << c.uri;
  }
}

TEST(OriginRules, NavigationsStayOnTheOriginOrGoToTheSystemForWebMailAndPhoneOnly) {
  struct Case {
    const char* uri;
    NavigationVerdict verdict;
  };
  for (const Case& c : {
           Case{"app://localhost/index.html", NavigationVerdict::Stay},
           Case{"app://localhost#top", NavigationVerdict::Stay},
           Case{"https://example.com/guild", NavigationVerdict::OpenExternally},
           Case{"HTTP://example.com", NavigationVerdict::OpenExternally},
           Case{"mailto:officer@example.com", NavigationVerdict::OpenExternally},
           Case{"tel:+4912345", NavigationVerdict::OpenExternally},
           Case{"file:///etc/passwd", NavigationVerdict::Block},
           Case{"javascript:alert(1)", NavigationVerdict::Block},
           Case{"app://other/index.html", NavigationVerdict::Block},
           Case{"smb://share/x", NavigationVerdict::Block},
           Case{"data:text/html,hi", NavigationVerdict::Block},
           Case{"about:blank", NavigationVerdict::Block},
           Case{"not a uri", NavigationVerdict::Block},
       }) {
    EXPECT_EQ(classify_navigation(c.uri), c.verdict) << c.uri;
  }
}

// Relative addresses are put onto the app origin. A colon after a slash belongs to the path, so
// "/path:with-colon" is no scheme, whereas "//example.com/x" names another host and yields
// nothing.
TEST(OriginRules, NewWindowsOpenOnlyPagesOfTheApp) {
  struct Case {
    const char* url;
    std::optional<std::string> resolved;
  };
  for (const Case& c : {
           Case{"/?overlay=averzian-board", "app://localhost/?overlay=averzian-board"},
           Case{"index.html", "app://localhost/index.html"},
           Case{"?overlay=x", "app://localhost/?overlay=x"},
           Case{"/path:with-colon", "app://localhost/path:with-colon"},
           Case{"app://localhost/index.html", "app://localhost/index.html"},
           Case{"https://example.com/", std::nullopt},
           Case{"//example.com/x", std::nullopt},
           Case{"javascript:alert(1)", std::nullopt},
           Case{"file:/etc/passwd", std::nullopt},
           Case{"\\\\host\\share", std::nullopt},
       }) {
    EXPECT_EQ(resolve_app_url(c.url), c.resolved) << c.url;
  }
}

// The empty label is refused too, and so are letters outside ASCII, such as the two-byte "ï".
TEST(OriginRules, LabelsHoldOnlyTheirOwnCharacters) {
  EXPECT_TRUE(is_valid_label("boss-tool-overlay-imperator-averzian-board-coach"));
  EXPECT_TRUE(is_valid_label("coach://finding"));
  EXPECT_TRUE(is_valid_label("a_b:c/d"));
  EXPECT_FALSE(is_valid_label(""));
  EXPECT_FALSE(is_valid_label("with space"));
  EXPECT_FALSE(is_valid_label("quote\"s"));
  EXPECT_FALSE(is_valid_label("naïve"));
}

}  // namespace
