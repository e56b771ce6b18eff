/*
 * Refuses a file table without the start page, then describes the main window that loads it,
 * leaving unset options at their defaults.
 */
#include "platform/shell_config.hpp"

#include "platform/open_windows.hpp"

#include <stdexcept>

namespace qm::platform {

ShellConfig build_shell_config(std::span<const shell::EmbeddedFile> ui_files) {
  const shell::EmbeddedFile* page = shell::find_embedded_file(ui_files, "/index.html");
  // An entry returned under any other path counts as missing too.
  if (!page || page->path != "/index.html") throw std::runtime_error("the embedded user interface has no /index.html");
  ShellConfig config;
  // Copies only the span, so the table must outlive the config.
  config.ui_files = ui_files;
  shell::WebviewWindowOptions& main = config.main_window;
  main.label = std::string(kMainWindowLabel);
  main.url = "app://localhost/index.html";
  main.title = "Quillmarrow";
  main.width = 1120;
  main.height = 720;
  main.min_width = 940;
  main.min_height = 620;
  return config;
}

}  // namespace qm::platform
