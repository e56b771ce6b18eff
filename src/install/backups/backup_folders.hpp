#pragma once
// The folders of the backup set as it lays them out, Backups/{stamp}/{package}/, walked through
// real folders only: a link or a file where a folder belongs is passed over, and so is a folder
// that cannot be listed.
#include <filesystem>
#include <vector>

namespace qm::install {

// The folders directly inside `folder` that are no links; none when it cannot be listed.
std::vector<std::filesystem::path> real_folders_in(const std::filesystem::path& folder);

// Files named "backup.json" in any ASCII case where the backup set keeps its indexes,
// {start}/{stamp}/{package}/, links left out.
std::vector<std::filesystem::path> find_backup_index_files(const std::filesystem::path& start);

}  // namespace qm::install
