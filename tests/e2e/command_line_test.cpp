// The app's options as a player or a script meets them, with no display at all: help and version
// answer on the standard output and end with 0, an unknown option says so on the standard error
// and ends with 1, as GLib applications do.
#include "e2e/support/app_window.hpp"
#include "support/installer_packages.hpp"

#include <gtest/gtest.h>

namespace {

// The app run with one option and neither an X nor a Wayland display; `streams` picks what the
// shell keeps of its output ("2>/dev/null" keeps the standard output).
test_support::ProgramRun run_without_display(const std::string& option, const std::string& streams) {
  return test_support::run_program(
      {"/bin/sh", "-c", "exec \"$0\" \"$1\" " + streams, (e2e::build_dir() / "quillmarrow").string(), option},
      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
}

TEST(CommandLine, HelpAndVersionAnswerOnTheStandardOutputWithoutADisplay) {
  const test_support::ProgramRun version = run_without_display("--version", "2>/dev/null");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "Quillmarrow 0.3.5\n");

  const test_support::ProgramRun help = run_without_display("--help", "2>/dev/null");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.output.starts_with("Usage:\n  quillmarrow [OPTION")) << help.output;
  EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
  EXPECT_EQ(help.output.find("--automation"), std::string::npos) << "the tests' own option stays out of it";
  const test_support::ProgramRun quiet = run_without_display("--help", ">/dev/null");
  EXPECT_EQ(quiet.output, "") << "nothing on the standard error";
}

TEST(CommandLine, UnknownOptionSaysSoAndEndsWithOne) {
  const test_support::ProgramRun unknown = run_without_display("--no-such-option", "2>&1 >/dev/null");
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.output,
            "Unknown option --no-such-option\n"
            "Run 'quillmarrow --help' to see a full list of available command line options.\n");
}

}  // namespace
