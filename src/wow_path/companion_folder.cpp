/*
 * Checks the retail folder first, then finds or creates the add-on folder beneath it.
 */
#include "wow_path/companion_folder.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/os_error.hpp"
#include "wow_path/retail_folder.hpp"

#include <system_error>

namespace qm::wow_path {

Result<std::filesystem::path> companion_addon_folder(const std::filesystem::path& retail_folder) {
  if (!is_retail_folder(retail_folder)) return Failure{std::string(kSelectRetailFolderBeforeWritingText)};
  std::filesystem::path folder = resolve_ignoring_case(retail_folder, "Interface/AddOns/Quillmarrow");
  std::error_code error;
  // The error_code overload reports a failed creation here instead of throwing; a folder that
  // already exists leaves the error clear.
  std::filesystem::create_directories(folder, error);
  if (error) return Failure{os_error_text(error)};
  return folder;
}

}  // namespace qm::wow_path
