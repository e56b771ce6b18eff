/*
 * Parses the command line with GLib's option parser and yields either the options or an exit code.
 * The parser writes into local flags, which are read only after a successful parse.
 */
#include "platform/launch_options.hpp"

#include "app_update/release_check.hpp"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace qm::platform {

std::variant<LaunchOptions, int> read_launch_options(int& argc, char**& argv) {
  gboolean version = FALSE;
  gboolean automation = FALSE;
  const GOptionEntry entries[] = {
      // Also how the installer checks that a new copy runs here before it switches to it.
      {"version", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE, &version, "Show the version", nullptr},
      {"automation", 0, G_OPTION_FLAG_HIDDEN, G_OPTION_ARG_NONE, &automation, "Let WebKitWebDriver drive the app",
       nullptr},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr}};
  GOptionContext* context = g_option_context_new(nullptr);
  g_option_context_set_summary(context, "Quillmarrow guild addon manager");
  // The context keeps pointers to the two flags, so they must outlive the parse.
  g_option_context_add_main_entries(context, entries, nullptr);
  // GTK's options, without opening the display: --help needs none.
  g_option_context_add_group(context, gtk_get_option_group(FALSE));
  GError* error = nullptr;
  // Recognised options are taken out of argc and argv here, and --help prints its text and exits
  // the process inside this call.
  const gboolean parsed = g_option_context_parse(context, &argc, &argv, &error);
  g_option_context_free(context);
  if (!parsed) {
    std::fprintf(stderr, "%s\nRun '%s --help' to see a full list of available command line options.\n", error->message,
                 g_get_prgname());
    g_error_free(error);
    return EXIT_FAILURE;
  }
  // Checked after the whole line has parsed, so --version beside an unknown option still ends in
  // failure.
  if (version) {
    std::printf("Quillmarrow %.*s\n", static_cast<int>(app_update::kAppVersion.size()), app_update::kAppVersion.data());
    return EXIT_SUCCESS;
  }
  return LaunchOptions{automation != FALSE};
}

}  // namespace qm::platform
