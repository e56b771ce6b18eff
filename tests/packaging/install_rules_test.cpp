// `cmake --install` into a prefix of the test's own: the app's tree, the command that runs it, a
// menu entry named after the application id and an AppStream record that the desktop's own
// validators accept without a hint, the icon in every hicolor size, and the uninstall that takes
// it all away again (and nothing that is not the app's).
#include "support/installer_packages.hpp"
#include "support/source_dir.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace fs = std::filesystem;
using test_support::run_program;

// The width and height of a PNG file, from its header.
std::pair<std::uint32_t, std::uint32_t> png_size(const fs::path& file) {
  const std::string bytes = test_support::read_file(file);
  if (bytes.size() < 24 || bytes.substr(1, 3) != "PNG") return {0, 0};
  const auto read = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {read(16), read(20)};
}

// The value of `key` in the "[Desktop Entry]" group.
std::string entry_value(const std::string& entry, const std::string& key) {
  const auto start = entry.find("\n" + key + "=");
  if (start == std::string::npos) return "";
  const auto value = start + key.size() + 2;
  return entry.substr(value, entry.find('\n', value) - value);
}

// Every file below the folder, relative to it.
std::vector<std::string> files_below(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) files.push_back(entry.path().lexically_relative(folder).string());
  }
  return files;
}

TEST(InstallRules, PutTheAppItsMenuEntryIconsAndRecordIntoThePrefixAndUninstallTakesThem) {
  test_support::TempDir home;
  // A space in the prefix: the menu entry must still run the command.
  const fs::path prefix = home.path() / "my apps";
  // An entry under the command's old name that runs another copy is not this install's to remove.
  const std::string foreign_entry = "[Desktop Entry]\nType=Application\nName=Other\nTryExec=/usr/games/quillmarrow\n";
  home.write("my apps/share/applications/quillmarrow.desktop", foreign_entry);
  const auto installed = run_program(
      {"/usr/bin/env", "cmake", "--install", test_support::build_dir().string(), "--prefix", prefix.string()});
  ASSERT_EQ(installed.exit_code, 0) << installed.output;

  const fs::path tree = prefix / "lib/quillmarrow" / test_support::kCurrentVersion;
  EXPECT_EQ(test_support::current_tree(prefix), test_support::kCurrentVersion);
  EXPECT_EQ(fs::read_symlink(prefix / "bin/quillmarrow"), "../lib/quillmarrow/current/quillmarrow");
  const auto version = run_program({(prefix / "bin/quillmarrow").string(), "--version"});
  EXPECT_EQ(version.output, "Quillmarrow " + test_support::kCurrentVersion + "\n");
  // The resources the app looks for beside its executable.
  for (const char* resource : {"resources/manifest.sample.json", "resources/AddOns/Quillmarrow/Quillmarrow.toc",
                               "resources/MplusTrashSetup/SavedVariables/ExwindCore.lua"}) {
    EXPECT_EQ(test_support::read_file(tree / resource), test_support::read_file(test_support::source_dir() / resource))
        << resource;
  }

  // Named after the application id, as the desktop and the AppStream record know the app.
  const fs::path entry = prefix / "share/applications/com.tallowbrink.quillmarrow.desktop";
  const auto entry_check = run_program({"/usr/bin/desktop-file-validate", entry.string()});
  EXPECT_EQ(entry_check.exit_code, 0) << entry_check.output;
  EXPECT_EQ(entry_check.output, "") << "no error, warning or hint";
  const std::string text = test_support::read_file(entry);
  EXPECT_EQ(entry_value(text, "Exec"), "\"" + (prefix / "bin/quillmarrow").string() + "\"");
  EXPECT_EQ(entry_value(text, "Icon"), "quillmarrow");
  EXPECT_EQ(entry_value(text, "Categories"), "Game;");
  EXPECT_EQ(entry_value(text, "StartupWMClass"), "Quillmarrow");
  EXPECT_EQ(entry_value(text, "Name"), "Quillmarrow");
  EXPECT_FALSE(entry_value(text, "Comment").empty());

  const fs::path record = prefix / "share/metainfo/com.tallowbrink.quillmarrow.metainfo.xml";
  const auto record_check = run_program({"/usr/bin/appstreamcli", "validate", "--no-net", record.string()});
  EXPECT_EQ(record_check.exit_code, 0) << record_check.output;
  EXPECT_EQ(test_support::release_version(record), test_support::kCurrentVersion);
  EXPECT_NE(test_support::read_file(record).find(
                "<launchable type=\"desktop-id\">com.tallowbrink.quillmarrow.desktop</launchable>"),
            std::string::npos);

  for (std::uint32_t size : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
    const std::string edge = std::to_string(size);
    const fs::path icon = prefix / "share/icons/hicolor" / (edge + "x" + edge) / "apps/quillmarrow.png";
    EXPECT_EQ(png_size(icon), std::make_pair(size, size)) << icon;
  }

  const auto removed = run_program({(prefix / "lib/quillmarrow/current/uninstall").string()});
  EXPECT_EQ(removed.exit_code, 0) << removed.output;
  EXPECT_EQ(files_below(prefix), std::vector<std::string>{"share/applications/quillmarrow.desktop"})
      << "nothing of the app is left";
  EXPECT_EQ(test_support::read_file(prefix / "share/applications/quillmarrow.desktop"), foreign_entry);
}

}  // namespace
