#pragma once
// The configuration compiled into the program: the main window and the embedded user interface.
#include "shell/embedded_ui.hpp"
#include "shell/shell_command_declarations.hpp"

#include <span>

namespace qm::platform {

struct ShellConfig {
  shell::WebviewWindowOptions main_window;
  std::span<const shell::EmbeddedFile> ui_files;
};

// Throws when the table cannot serve the app's page.
ShellConfig build_shell_config(std::span<const shell::EmbeddedFile> ui_files);

}  // namespace qm::platform
