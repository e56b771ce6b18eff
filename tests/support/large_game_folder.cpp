/*
 * Writes a synthetic add-on tree whose size the caller sets. The index alone decides each add-on's
 * version and the letter case of its TOC file, so equal counts give equal trees.
 */
#include "support/large_game_folder.hpp"

#include <string>

namespace test_support {

std::filesystem::path write_large_game_folder(const TempDir& dir, int addons, int icons) {
  for (int i = 0; i < addons; ++i) {
    const std::string name = "GuildAddon" + std::to_string(i);
    const std::string folder = "_retail_/Interface/AddOns/" + name + "/";
    const std::string toc = "## Interface: 110005\n## Title: " + name +
                            "\n## Version: " + (i % 4 == 0 ? "0.9.0" : "1.0.0") +
                            "\n## Dependencies: LibStub\n## SavedVariables: GuildDB\n\nCore.lua\nOptions.lua\n";
    // Indexes 8, 18, 28 and so on get the other case: add-on 8 has guildaddon8.TOC inside
    // GuildAddon8, and is also at 0.9.0, since 8 % 4 is 0.
    dir.write(folder + (i % 10 == 8 ? "guildaddon" + std::to_string(i) + ".TOC" : name + ".toc"), toc);
    for (const char* file : {"Core.lua", "Options.lua", "Locales/enUS.lua"}) dir.write(folder + file, "-- code\n");
  }
  for (int i = 0; i < icons; ++i) dir.write("_retail_/Interface/ICONS/icon_" + std::to_string(i) + ".blp", "");
  return dir.path() / "_retail_";
}

}  // namespace test_support
