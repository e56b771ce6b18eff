// Destinations below a game folder built from catalogue texts.
#include "install/game_folder_destination.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using qm::install::destination_inside;
using qm::install::entry_inside;

// Parts that exist take their spelling from the disk: PKG/pkg.TOC becomes Pkg/Pkg.toc, while New
// stays as written. Dots are resolved before the result is judged, so Sub/../Pkg passes although
// there is no Sub, and Pkg/../.. is refused for ending above the folder. Control characters and
// colons are refused too.
TEST(GameFolderDestination, NamesOnlyWhatItsTextSaysInsideTheFolder) {
  test_support::TempDir dir;
  dir.write("Interface/AddOns/Pkg/Pkg.toc", "");
  const fs::path addons = dir.path() / "Interface/AddOns";
  const struct {
    std::string relative;
    std::optional<fs::path> expected;
  } cases[] = {
      {"Pkg", addons / "Pkg"},
      {"PKG/pkg.TOC", addons / "Pkg/Pkg.toc"},
      {"New", addons / "New"},
      {"Sub/../Pkg", addons / "Pkg"},
      {"../Pkg", std::nullopt},
      {"Pkg/../..", std::nullopt},
      // The system would read "Pkg\0x" as the existing "Pkg".
      {"Pkg\0x"s, std::nullopt},
      {"Pkg/\n", std::nullopt},
      {"C:/x", std::nullopt},
      {"Pkg/a:b", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relative);
    EXPECT_EQ(destination_inside(addons, addons / c.relative), c.expected);
  }
}

// destination_inside accepts the folder itself, but entry_inside needs something below it. Pkg/..
// resolves back to the folder and is refused. Nothing is created here, so the answers hold for
// paths that do not exist.
TEST(GameFolderDestination, AnEntryIsNeverTheFolderItself) {
  test_support::TempDir dir;
  const fs::path addons = dir.path() / "Interface/AddOns";
  EXPECT_EQ(destination_inside(addons, addons / "."), addons);
  EXPECT_EQ(entry_inside(addons, addons / "Pkg/.."), std::nullopt);
  EXPECT_EQ(entry_inside(addons, addons / "Pkg"), addons / "Pkg");
}

}  // namespace
}  // namespace install_tests
