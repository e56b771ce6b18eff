#pragma once
// Which packages have a change of the game folder under way: running in this process, or left
// unfinished by an earlier process and not made whole at start-up. The scan never calls such a
// package ready.
#include "model/package_status.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::install {

// Marks a package's change as running for as long as the object lives.
class ChangeUnderWay {
 public:
  explicit ChangeUnderWay(std::string package_id);
  ~ChangeUnderWay();
  ChangeUnderWay(const ChangeUnderWay&) = delete;
  ChangeUnderWay& operator=(const ChangeUnderWay&) = delete;

 private:
  std::string package_id_;
};

// Start-up found a change of this package (its journal file) that it could not finish or undo;
// `mark_settled` takes it back once a later try made it whole.
void mark_left_unfinished(std::string_view package_id, const std::filesystem::path& journal_file);
void mark_settled(std::string_view package_id, const std::filesystem::path& journal_file);
std::vector<std::filesystem::path> left_unfinished(std::string_view package_id);

// A row that would read "Ready" while its package's change is under way reads "Update Required"
// instead, saying why.
void flag_changes_under_way(std::vector<PackageStatus>& rows);

inline constexpr std::string_view kChangeUnderWayText =
    "A change to this package did not finish; install it again to make it whole.";

}  // namespace qm::install
