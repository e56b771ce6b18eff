#pragma once
// The app's options, read the way GLib applications read theirs and before anything needs a
// display: --help (and GTK's --help-gtk and --help-all) and --version answer on the standard
// output and end the launch with 0; an option nobody knows ends it with the parser's sentence on
// the standard error and 1. GTK's own options (--display, --class, …) are taken as GTK takes them.
#include <variant>

namespace qm::platform {

struct LaunchOptions {
  // Driven by WebKitWebDriver: tests only.
  bool automation = false;
};

// Reads the options and removes them from the arguments, GTK's included. The options, or the exit
// code of a launch that ends here. The program name is set first: the help names it.
std::variant<LaunchOptions, int> read_launch_options(int& argc, char**& argv);

}  // namespace qm::platform
