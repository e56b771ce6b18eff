/*
 * Checks how the JSON arguments of a shell command become typed options. A ShellArguments is built
 * from the command name and the JSON text, and the read() of a declared command then turns it into
 * that command's options. Either step may throw InvalidShellArguments, which the tests observe as
 * text through failure_of. The last two tests cover extension_glob, which works on a bare
 * extension.
 */
#include "shell/shell_arguments.hpp"

#include "shell/shell_command_declarations.hpp"
#include "support/scoped_locale.hpp"

#include <gtest/gtest.h>

namespace {

using namespace qm::shell;

// Returns the error text, or "" when nothing was thrown, so comparing with "" asks whether the
// input was refused at all. An exception of another type passes through and fails the test.
std::string failure_of(const std::function<void()>& read) {
  try {
    read();
  } catch (const InvalidShellArguments& error) {
    return error.what();
  }
  return "";
}

TEST(ShellArguments, MissingAndIllTypedKeysNameTheKeyAndTheCommand) {
  // The message names the key first, then the command, then the cause, and is compared whole, so a
  // change of wording has to be made here too.
  EXPECT_EQ(failure_of([] { kMessageDialog.read(ShellArguments("plugin:dialog|message", "{}")); }),
            "invalid args `message` for command `plugin:dialog|message`: command plugin:dialog|message missing "
            "required key message");
  EXPECT_EQ(failure_of([] { kMessageDialog.read(ShellArguments("plugin:dialog|message", R"({"message":7})")); }),
            "invalid args `message` for command `plugin:dialog|message`: invalid type: number `7`, expected a string");
  EXPECT_EQ(
      failure_of([] { kAskDialog.read(ShellArguments("plugin:dialog|ask", R"({"message":"m","kind":"fatal"})")); }),
      "invalid args `kind` for command `plugin:dialog|ask`: unknown variant `fatal`, expected one of `info`, "
      "`warning`, `error`");
  // Here the constructor itself throws, before any read(). Valid JSON of the wrong shape and text
  // that does not parse give the same message.
  EXPECT_EQ(failure_of([] { ShellArguments("plugin:window|show", "[1,2]"); }),
            "invalid args for command `plugin:window|show`: the arguments are not a JSON object");
  EXPECT_EQ(failure_of([] { ShellArguments("plugin:window|show", "{not json"); }),
            "invalid args for command `plugin:window|show`: the arguments are not a JSON object");
}

TEST(ShellArguments, NullOrMissingOptionalKeysAreAbsentAndUndeclaredKeysIgnored) {
  // A null title reads like the missing defaultPath, and null filters give an empty list instead
  // of a type error.
  const ShellArguments arguments("plugin:dialog|open",
                                 R"({"title":null,"directory":true,"surplus":{"x":1},"filters":null})");
  const OpenDialogOptions options = kOpenDialog.read(arguments);
  EXPECT_FALSE(options.title);
  EXPECT_FALSE(options.default_path);
  EXPECT_TRUE(options.directory);
  EXPECT_FALSE(options.multiple);
  EXPECT_TRUE(options.filters.empty());

  // Empty text and a bare null both stand for no arguments, unlike the array above, which is an
  // error.
  EXPECT_FALSE(kOpenDialog.read(ShellArguments("plugin:dialog|open", "")).directory);
  EXPECT_FALSE(kOpenDialog.read(ShellArguments("plugin:dialog|open", "null")).multiple);
}

TEST(ShellArguments, FiltersAreReadWholeOrRejected) {
  const auto options = kSaveDialog.read(ShellArguments(
      "plugin:dialog|save",
      R"({"defaultPath":"/tmp/report.json","filters":[{"name":"Reports","extensions":["json","txt"]}]})"));
  ASSERT_EQ(options.filters.size(), 1u);
  EXPECT_EQ(options.filters[0].name, "Reports");
  EXPECT_EQ(options.filters[0].extensions, (std::vector<std::string>{"json", "txt"}));
  EXPECT_EQ(options.default_path, "/tmp/report.json");

  // One bad part refuses the whole call: a string in place of the list, a filter without
  // extensions, or an extension that is a number.
  for (const char* bad :
       {R"({"filters":"json"})", R"({"filters":[{"name":"x"}]})", R"({"filters":[{"name":"x","extensions":[1]}]})"}) {
    EXPECT_NE(failure_of([&] { kSaveDialog.read(ShellArguments("plugin:dialog|save", bad)); }), "") << bad;
  }
}

TEST(ShellArguments, OverlayWindowOptionsAreReadOntoTheAppOrigin) {
  const auto options = kCreateWebviewWindow.read(ShellArguments("plugin:webview|create_webview_window", R"({
    "label":"boss-tool-overlay-imperator-averzian-board-coach","url":"/?overlay=averzian-board",
    "title":"Averzian Board Coach","width":320,"height":360,"minWidth":240,"minHeight":260,"resizable":true,
    "decorations":false,"transparent":true,"shadow":false,"alwaysOnTop":true,"skipTaskbar":true,"focus":true,
    "visible":true})"));
  // The page sent only "/?overlay=averzian-board"; reading the options resolves it onto the app
  // origin.
  EXPECT_EQ(options.url, "app://localhost/?overlay=averzian-board");
  EXPECT_EQ(options.title, "Averzian Board Coach");
  EXPECT_EQ(options.width, 320);
  EXPECT_EQ(options.min_height, 260);
  EXPECT_FALSE(options.decorations);
  EXPECT_TRUE(options.transparent);
  EXPECT_FALSE(options.shadow);
  EXPECT_TRUE(options.always_on_top);
  EXPECT_TRUE(options.skip_taskbar);

  // With only label and url given, decorations and visible start out true and transparent false.
  // The width stays absent, so it can be told apart from a width of 0.
  const auto defaults = kCreateWebviewWindow.read(
      ShellArguments("plugin:webview|create_webview_window", R"({"label":"main-2","url":"index.html"})"));
  EXPECT_TRUE(defaults.decorations);
  EXPECT_TRUE(defaults.visible);
  EXPECT_FALSE(defaults.transparent);
  EXPECT_FALSE(defaults.width);

  // Each case breaks one rule: a page outside the app, a space in the label, a negative width, and
  // text where a boolean belongs.
  for (const char* bad : {R"({"label":"x","url":"https://example.com/"})", R"({"label":"two words","url":"/"})",
                          R"({"label":"x","url":"/","width":-5})", R"({"label":"x","url":"/","visible":"yes"})"}) {
    EXPECT_NE(
        failure_of([&] { kCreateWebviewWindow.read(ShellArguments("plugin:webview|create_webview_window", bad)); }), "")
        << bad;
  }
}

TEST(ShellArguments, ResizeEdgesAreTheEightCompassNames) {
  // The name "c" will do because read() does not check it against the command it was declared for.
  const auto edge = [](const char* arguments) {
    return kStartResizeDragging.read(ShellArguments("c", arguments)).value;
  };
  EXPECT_EQ(edge(R"({"label":"main","value":"SouthEast"})"), ResizeEdge::SouthEast);
  EXPECT_EQ(edge(R"({"label":"main","value":"North"})"), ResizeEdge::North);
  // Edge names are matched in exact case, so the lower-case spelling is an error and not a
  // fallback to some edge.
  EXPECT_NE(failure_of([&] { edge(R"({"label":"main","value":"southeast"})"); }), "");
}

TEST(ShellArguments, EventPayloadKeepsThePageMemberOrder) {
  const ShellArguments arguments("plugin:event|emit",
                                 R"({"event":"coach://finding","payload":{"z":1,"a":[2,{"y":0,"b":1}]}})");
  // "z" stays before "a", and "y" before "b" further in; passing the payload through a map sorted
  // by key would swap them.
  EXPECT_EQ(kEmitEvent.read(arguments).payload->text, R"({"z":1,"a":[2,{"y":0,"b":1}]})");
}

TEST(ShellArguments, ExtensionGlobsIgnoreCase) {
  // Each letter turns into a class of its two cases, while digits and dots stay as they are. A
  // lone "*" is returned unchanged, without a "*." in front.
  EXPECT_EQ(extension_glob("json"), "*.[jJ][sS][oO][nN]");
  EXPECT_EQ(extension_glob("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  EXPECT_EQ(extension_glob("7z"), "*.7[zZ]");
  EXPECT_EQ(extension_glob("*"), "*");
}

// Turkish has no upper-case "i" of one byte: the glob of "ini" must still match ".INI".
TEST(ShellArguments, ExtensionGlobsAreTheSameInEveryPlayersLocale) {
  for (const char* locale : test_support::kPlayerLocales) {
    const test_support::ScopedLocale in(locale);
    // Without this check a missing locale would let the comparison pass in the wrong one and prove
    // nothing.
    ASSERT_TRUE(in.taken()) << locale << " is not installed; scripts/setup generates it";
    EXPECT_EQ(extension_glob("ini"), "*.[iI][nN][iI]") << locale;
  }
}

}  // namespace
