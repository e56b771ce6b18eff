// Feeds arbitrary texts, as server data may hold them, to the guard of paths and names: whatever
// it accepts holds no NUL and stays inside the folder it is joined onto.
#include "common/files/game_relative_path.hpp"
#include "common/files/lexical_path.hpp"
#include "common/outside_names.hpp"
#include "install/game_folder_destination.hpp"
#include "require.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

using fuzz::require;

namespace fs = std::filesystem;

// A folder the texts are joined onto, with a little in it for the case-insensitive matching.
const fs::path& root() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / "qm-fuzz-outside-path" / "_retail_";
    fs::create_directories(made / "Interface" / "AddOns" / "Pkg");
    return made;
  }();
  return folder;
}

void require_inside(const fs::path& path) {
  require(path.native().find('\0') == std::string::npos);
  require(qm::lies_within_lexically(path, root()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const qm::GameRelativePath resolved = qm::resolve_game_relative_path(root(), text);
  require(resolved.refused() == qm::outside_path_problem(text).has_value());
  if (!resolved.refused()) require_inside(resolved.path);

  if (const auto destination = qm::install::destination_inside(root(), root() / fs::path(std::string(text))))
    require_inside(*destination);

  if (!qm::outside_name_problem(text)) {
    require(!qm::holds_control_character(text) && text != "." && text != "..");
    require(text.find_first_of("/\\:") == std::string_view::npos);
    require_inside(root() / fs::path(std::string(text)));
  }
  return 0;
}
