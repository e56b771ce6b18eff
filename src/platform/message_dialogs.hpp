#pragma once
// The native message and question dialogs. They do not block: the callback runs on the main
// thread once, true for OK or Yes, false for No, a close or the parent window going away.
#include "shell/shell_command_declarations.hpp"

#include <gtk/gtk.h>

#include <functional>

namespace qm::platform {

enum class MessageButtons { Ok, YesNo };

void show_message_dialog(GtkWindow* parent, const shell::MessageDialogOptions& options, MessageButtons buttons,
                         std::function<void(bool)> done);

}  // namespace qm::platform
