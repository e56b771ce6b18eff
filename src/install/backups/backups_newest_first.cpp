/*
 * Orders the entries collected from the backup set for display. Each entry is paired with sort
 * keys worked out once, sorted, then moved back out, so the comparison parses and lower-cases
 * nothing.
 */
#include "install/backups/backups_newest_first.hpp"

#include "common/text/text.hpp"
#include "common/time/local_time.hpp"
#include "common/time/rfc3339.hpp"
#include "install/backups/backup_entries.hpp"
#include "install/backups/install_backups.hpp"

#include <algorithm>
#include <system_error>

namespace qm::install {

std::vector<BackupListEntry> list_backups() {
  std::error_code error;
  if (!std::filesystem::is_directory(backups_dir(), error)) return {};
  std::vector<BackupListEntry> entries = collect_backup_list_entries(backups_dir());
  // By the instant each was made, not by its text: the offsets differ across a daylight-saving change.
  struct Keyed {
    SystemNanos made_at;
    std::string name;
    BackupListEntry entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  // Braced values are evaluated left to right, so both keys are read before the entry is moved. A
  // date that does not parse becomes the earliest instant and sorts last.
  for (auto& entry : entries)
    keyed.push_back({parse_rfc3339(entry.created_at).value_or(SystemNanos::min()), unicode_lower(entry.package_name),
                     std::move(entry)});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.made_at != b.made_at) return a.made_at > b.made_at;
    return a.name < b.name;
  });
  entries.clear();
  for (Keyed& item : keyed) entries.push_back(std::move(item.entry));
  return entries;
}

}  // namespace qm::install
