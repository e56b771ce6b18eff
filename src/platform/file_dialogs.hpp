#pragma once
// The native open and save dialogs. They do not block: the answer comes through the callback on
// the main thread, nothing when the user cancels.
#include "shell/shell_command_declarations.hpp"

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm::platform {

using ChosenPaths = std::function<void(std::optional<std::vector<std::string>>)>;

void show_open_dialog(GtkWindow* parent, const shell::OpenDialogOptions& options, ChosenPaths done);
void show_save_dialog(GtkWindow* parent, const shell::SaveDialogOptions& options,
                      std::function<void(std::optional<std::string>)> done);

}  // namespace qm::platform
