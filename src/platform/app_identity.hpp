#pragma once
// How the desktop knows the app's windows: the program name (the desktop entry's name and the
// Wayland app id), the X11 window class the entry's StartupWMClass names, and the window icon,
// drawn from the same logo as the installed icons.
#include "lib/embedded_ui.hpp"

#include <span>
#include <string_view>

namespace qm::platform {

inline constexpr std::string_view kProgramName = "quillmarrow";  // quillmarrow.desktop
inline constexpr std::string_view kWindowClass = "Quillmarrow";  // StartupWMClass
// The logo in the embedded page table that the installed hicolor icons are made from.
inline constexpr std::string_view kLogoPath = "/quill-logo-circle.png";

// Before GTK opens the display: the program name.
void set_program_name();
// After: the window class, the application's name and the default icon of every window. A logo
// that is missing or cannot be read leaves the windows without an icon of their own.
void set_window_identity(std::span<const EmbeddedFile> ui_files);

}  // namespace qm::platform
