#include "install/backups/backups_newest_first.hpp"

#include "common/text/text.hpp"
#include "install/backups/backup_entries.hpp"
#include "install/backups/install_backups.hpp"

#include <algorithm>
#include <system_error>

namespace qm::install {

std::vector<BackupListEntry> list_backups() {
  std::error_code error;
  if (!std::filesystem::is_directory(backups_dir(), error)) return {};
  std::vector<BackupListEntry> entries = collect_backup_list_entries(backups_dir());
  std::vector<std::pair<std::string, BackupListEntry>> keyed;
  keyed.reserve(entries.size());
  for (auto& entry : entries) keyed.emplace_back(unicode_lower(entry.package_name), std::move(entry));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.second.created_at != b.second.created_at) return a.second.created_at > b.second.created_at;
    return a.first < b.first;
  });
  entries.clear();
  for (auto& [key, entry] : keyed) entries.push_back(std::move(entry));
  return entries;
}

}  // namespace qm::install
