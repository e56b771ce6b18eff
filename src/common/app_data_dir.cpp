#include "common/app_data_dir.hpp"

#include <cstdlib>
#include <string_view>

namespace qm {
namespace {

// An empty value counts as unset, so the folder never becomes a relative "Quillmarrow".
const char* env_value(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

std::filesystem::path base_folder() {
  if (const char* local = env_value("LOCALAPPDATA")) return local;
  if (const char* xdg = env_value("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
  if (const char* home = env_value("HOME")) return std::filesystem::path(home) / ".local" / "share";
  std::error_code ignored;
  return std::filesystem::temp_directory_path(ignored);
}

}  // namespace

std::filesystem::path app_data_dir() { return base_folder() / "Quillmarrow"; }

}  // namespace qm
