#pragma once
// How the desktop knows the app: the application id (the name on the session bus, the Wayland
// app id of every window, the name of the desktop entry and of the AppStream record), the
// command's name, the application's name, the X11 window class the entry's StartupWMClass names,
// and the window icon, drawn from the same logo as the installed icons.
#include "shell/embedded_ui.hpp"

#include <gtk/gtk.h>

#include <span>
#include <string_view>

namespace qm::platform {

inline constexpr std::string_view kApplicationId = "com.tallowbrink.quillmarrow";  // {id}.desktop
inline constexpr std::string_view kProgramName = "quillmarrow";  // the command, as its usage text names it
// The program name once the command line is read: screen readers (AT-SPI) and window lists name
// the app by it, and it is the instance of WM_CLASS.
inline constexpr std::string_view kApplicationName = "Quillmarrow";
inline constexpr std::string_view kWindowClass = "Quillmarrow";  // StartupWMClass
// The logo in the embedded page table that the installed hicolor icons are made from.
inline constexpr std::string_view kLogoPath = "/quill-logo-circle.png";

// Before the command line is read: the command's name, for its usage and errors.
void set_program_name();
// Once GTK has opened the display: the program name the desktop reads, the window class, the
// application's name and the default icon of every window. A logo that is missing or cannot be
// read leaves the windows without an icon of their own.
void set_window_identity(std::span<const shell::EmbeddedFile> ui_files);
// Names the window to a Wayland compositor by the application id, as the desktop entry is named,
// once it is shown: GTK 3 names it by the program name there. On X11 the class names it.
void name_by_application_id(GtkWindow* window);

}  // namespace qm::platform
