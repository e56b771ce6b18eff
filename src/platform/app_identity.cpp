/*
 * Gives the process and its windows the names and icon the desktop shows. The program name is set
 * twice: first to the command's name, then to the application's name, which replaces it. The
 * Wayland id is set per window, each time it is mapped.
 */
#include "platform/app_identity.hpp"

#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

#include <exception>
#include <string>

namespace qm::platform {

void set_program_name() { g_set_prgname(std::string(kProgramName).c_str()); }

void name_by_application_id(GtkWindow* window) {
  // The Wayland window exists from the moment the window is mapped.
  g_signal_connect_after(window, "map", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                           GdkWindow* shown = gtk_widget_get_window(widget);
                           // On X11 this test fails and the window keeps the class set through
                           // GDK.
                           if (shown && GDK_IS_WAYLAND_WINDOW(shown))
                             gdk_wayland_window_set_application_id(shown, std::string(kApplicationId).c_str());
                         }),
                         nullptr);
}

void set_window_identity(std::span<const shell::EmbeddedFile> ui_files) {
  const std::string name(kApplicationName);
  g_set_prgname(name.c_str());
  gdk_set_program_class(std::string(kWindowClass).c_str());
  g_set_application_name(name.c_str());

  const shell::EmbeddedFile* logo = shell::find_embedded_file(ui_files, kLogoPath);
  // The path is compared again so that only an exact match is used as the icon, never some other
  // entry the lookup returns.
  if (!logo || logo->path != kLogoPath) return;
  std::string bytes;
  try {
    bytes = shell::decode_embedded_file(*logo);
  } catch (const std::exception&) {
    return;
  }
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  const bool written =
      gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
  // Closed even when the write failed, because a loader must be closed before its last reference
  // goes. Closing also reports an image that ended too early.
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  // The pixbuf belongs to the loader, so it is handed to GTK, which takes its own reference,
  // before the loader is released.
  if (GdkPixbuf* icon = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr)
    gtk_window_set_default_icon(icon);
  g_object_unref(loader);
}

}  // namespace qm::platform
