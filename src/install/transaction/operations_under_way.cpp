/*
 * Keeps one process-wide registry, behind a mutex, of the packages whose change is running or was
 * left unfinished. The guard object counts running changes, start-up recovery adds the journals it
 * could not settle, and settling takes them out again. Status rows are then corrected from both
 * maps.
 */
#include "install/transaction/operations_under_way.hpp"

#include "model/package_status_words.hpp"

#include <map>
#include <mutex>
#include <set>

namespace qm::install {
namespace {

struct Registry {
  std::mutex mutex;
  // A count rather than a flag, as guards for one package may overlap.
  std::map<std::string, int, std::less<>> running;
  std::map<std::string, std::set<std::filesystem::path>, std::less<>> unfinished;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

bool under_way(std::string_view package_id) {
  Registry& shared = registry();
  std::lock_guard lock(shared.mutex);
  return shared.running.find(package_id) != shared.running.end() ||
         shared.unfinished.find(package_id) != shared.unfinished.end();
}

}  // namespace

ChangeUnderWay::ChangeUnderWay(std::string package_id) : package_id_(std::move(package_id)) {
  Registry& shared = registry();
  std::lock_guard lock(shared.mutex);
  ++shared.running[package_id_];
}

ChangeUnderWay::~ChangeUnderWay() {
  Registry& shared = registry();
  std::lock_guard lock(shared.mutex);
  const auto entry = shared.running.find(package_id_);
  // Two overlapping guards take the count through 1, 2, 1, 0. The entry must go at 0 because
  // `under_way` tests only whether the key is present.
  if (entry != shared.running.end() && --entry->second == 0) shared.running.erase(entry);
}

void mark_left_unfinished(std::string_view package_id, const std::filesystem::path& journal_file) {
  Registry& shared = registry();
  std::lock_guard lock(shared.mutex);
  shared.unfinished[std::string(package_id)].insert(journal_file);
}

void mark_settled(std::string_view package_id, const std::filesystem::path& journal_file) {
  Registry& shared = registry();
  std::lock_guard lock(shared.mutex);
  const auto entry = shared.unfinished.find(package_id);
  if (entry == shared.unfinished.end()) return;
  entry->second.erase(journal_file);
  // An empty set left behind would still read as under way.
  if (entry->second.empty()) shared.unfinished.erase(entry);
}

std::vector<std::filesystem::path> left_unfinished(std::string_view package_id) {
  Registry& shared = registry();
  std::lock_guard lock(shared.mutex);
  const auto entry = shared.unfinished.find(package_id);
  if (entry == shared.unfinished.end()) return {};
  // Returned as a copy, so the caller can call `mark_settled` while looping over it, with no lock
  // held.
  return {entry->second.begin(), entry->second.end()};
}

void flag_changes_under_way(std::vector<PackageStatus>& rows) {
  for (PackageStatus& row : rows) {
    // Rows with any other status keep it. The lock is taken anew for each ready row, not held
    // across the loop.
    if (row.status != package_status_word::ready || !under_way(row.package.id)) continue;
    row.status = package_status_word::update_required;
    row.needs_update = true;
    row.action = row.can_install ? package_action_word::update : package_action_word::needs_attention;
    row.details = std::string(kChangeUnderWayText);
  }
}

}  // namespace qm::install
