#include "common/app_data_dir.hpp"

#include "common/environment.hpp"

namespace qm {
namespace {

// An empty value counts as unset, so the folder never becomes a relative "Quillmarrow".
std::filesystem::path base_folder() {
  if (auto local = read_environment("LOCALAPPDATA", EnvironmentValue::path)) return *local;
  if (auto xdg = read_environment("XDG_DATA_HOME", EnvironmentValue::path); xdg && xdg->front() == '/') return *xdg;
  if (auto home = read_environment("HOME", EnvironmentValue::path)) {
    return std::filesystem::path(*home) / ".local" / "share";
  }
  std::error_code ignored;
  return std::filesystem::temp_directory_path(ignored);
}

}  // namespace

std::filesystem::path app_data_dir() { return base_folder() / "Quillmarrow"; }

}  // namespace qm
