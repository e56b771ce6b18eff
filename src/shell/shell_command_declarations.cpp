/*
 * Checks run on an argument record after it is read, and the conversion of the declared commands
 * into contract shapes. ShellArguments::fail never returns, so code after a refusal may rely on
 * the value having passed.
 */
#include "shell/shell_command_declarations.hpp"

#include "shell/origin_rules.hpp"

#include <utility>

namespace qm::shell {

void check_webview_window_options(const ShellArguments& arguments, WebviewWindowOptions& options) {
  if (!is_valid_label(options.label))
    arguments.fail("label", "a window label holds only ASCII letters, digits, '-', '/', ':' and '_'");
  // Resolved before it is stored, so the record ends up holding the app address and not the page's
  // text.
  auto resolved = resolve_app_url(options.url);
  if (!resolved) arguments.fail("url", "a window shows only pages of the app, not " + options.url);
  options.url = *resolved;
  const std::pair<const char*, const std::optional<double>*> sizes[] = {{"width", &options.width},
                                                                        {"height", &options.height},
                                                                        {"minWidth", &options.min_width},
                                                                        {"minHeight", &options.min_height}};
  for (const auto& [key, size] : sizes) {
    // An unset size is skipped. The negated test also refuses NaN, for which both comparisons are
    // false; 0 and 100000 are refused, 99999.5 passes.
    if (*size && !(**size > 0 && **size < 100000)) arguments.fail(key, "expected a positive size in pixels");
  }
}

void check_event_name(const ShellArguments& arguments, EmitEventArgs& args) {
  if (!is_valid_label(args.event))
    arguments.fail("event", "an event name holds only ASCII letters, digits, '-', '/', ':' and '_'");
}

std::vector<ShellCommandShape> shell_command_shapes() {
  return std::apply([](const auto&... command) { return std::vector<ShellCommandShape>{shape_of(command)...}; },
                    kShellCommands);
}

}  // namespace qm::shell
