// Makes the hicolor theme's sizes of the application icon from the app's logo:
// `quillmarrow-icon-sizes LOGO OUT_DIR NAME SIZE...` writes OUT_DIR/{S}x{S}/apps/NAME.png for each size.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Returns 2 for bad arguments and 1 when loading or saving fails. Sizes are handled in order, so
// icons written before a failing one stay on disk.
int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: quillmarrow-icon-sizes LOGO OUT_DIR NAME SIZE...\n");
    return 2;
  }
  GError* error = nullptr;
  GdkPixbuf* logo = gdk_pixbuf_new_from_file(argv[1], &error);
  if (!logo) {
    std::fprintf(stderr, "quillmarrow-icon-sizes: %s: %s\n", argv[1], error->message);
    return 1;
  }
  for (int i = 4; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    // atoi gives 0 for text that doesn't start with a number, which is refused here too. A
    // 256-pixel-wide logo allows 1 to 256.
    if (size <= 0 || size > gdk_pixbuf_get_width(logo)) {
      std::fprintf(stderr, "quillmarrow-icon-sizes: %s is not a size up to the logo's own\n", argv[i]);
      return 2;
    }
    const std::string edge = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / (edge + "x" + edge) / "apps";
    std::filesystem::create_directories(folder);
    // Each icon is scaled from the full logo, not from the previous icon, so loss doesn't add up.
    GdkPixbuf* icon = gdk_pixbuf_scale_simple(logo, size, size, GDK_INTERP_HYPER);
    const std::string file = (folder / (std::string(argv[3]) + ".png")).string();
    const bool saved = gdk_pixbuf_save(icon, file.c_str(), "png", &error, nullptr);
    // Released before the result is checked, so both outcomes free it.
    g_object_unref(icon);
    if (!saved) {
      std::fprintf(stderr, "quillmarrow-icon-sizes: %s: %s\n", file.c_str(), error->message);
      return 1;
    }
  }
  g_object_unref(logo);
  return 0;
}
