/*
 * Runs installs row by row and sorts each outcome into one of three lists, which
 * summarize_install_results turns into a single message. Batches that end before any install go
 * through the same function, so their results have the same shape. matches_install_kind stands
 * apart: it only decides whether a row belongs to a bulk install.
 */
#include "install/install_batch.hpp"

#include "common/text/isolated_text.hpp"
#include "common/text/text.hpp"
#include "install/install_pipeline.hpp"
#include "wow_path/retail_folder.hpp"

namespace qm::install {
namespace {

// An empty list adds no heading either, so two installs and one skip give the counts line,
// "Installed:" with two entries and "Skipped:" with one.
void add_section(std::vector<std::string>& lines, const char* heading, const std::vector<OperationResult>& entries) {
  if (entries.empty()) return;
  lines.emplace_back(heading);
  for (const OperationResult& entry : entries) lines.push_back("- " + entry.message);
}

}  // namespace

InstallBatchResult summarize_install_results(std::vector<OperationResult> successes,
                                             std::vector<OperationResult> failures,
                                             std::vector<OperationResult> skipped) {
  std::vector<std::string> lines{"Install finished: " + std::to_string(successes.size()) + " installed, " +
                                 std::to_string(failures.size()) + " failed, " + std::to_string(skipped.size()) +
                                 " skipped."};
  add_section(lines, "Installed:", successes);
  add_section(lines, "Failed:", failures);
  add_section(lines, "Skipped:", skipped);
  // The lists can be moved here because the lines already hold their own copies of the messages.
  return {std::move(successes), std::move(failures), std::move(skipped), join(lines, "\n")};
}

InstallBatchResult one_failure_batch(std::string message) {
  return summarize_install_results({}, {operation_failure(std::move(message))}, {});
}

// The entry is built as a failure result, but it sits in the skipped list and so counts as skipped
// in the message.
InstallBatchResult one_skip_batch(std::string message) {
  return summarize_install_results({}, {}, {operation_failure(std::move(message))});
}

InstallBatchResult install_selected_packages(const std::vector<PackageStatus>& rows,
                                             const std::optional<wow_path::GameFolder>& game_folder,
                                             const std::filesystem::path& resource_dir) {
  // Only an existing game folder is installed into; a folder that merely looks like one is not.
  if (!game_folder || !wow_path::is_retail_folder(game_folder->path()))
    return one_failure_batch(std::string(kSelectRetailFolderText));
  std::vector<OperationResult> successes, failures, skipped;
  for (const PackageStatus& row : rows) {
    // Checked before the installer is called, so a skipped row changes nothing on disk; its
    // details become the reason shown.
    if (!row.can_install) {
      skipped.push_back(operation_failure(isolated(row.package.name) + " skipped: " + row.details));
      continue;
    }
    OperationResult result = install_package_core(row.package, game_folder->path(), resource_dir);
    (result.success ? successes : failures).push_back(std::move(result));
  }
  return summarize_install_results(std::move(successes), std::move(failures), std::move(skipped));
}

bool matches_install_kind(const PackageStatus& row, std::string_view kind, const std::set<std::string>& excluded_ids) {
  // The row's id is lowered here but the set is not, so an entry with capitals would never match.
  // An exclusion outranks every kind.
  if (!excluded_ids.empty() && excluded_ids.contains(unicode_lower(row.package.id))) return false;
  if (kind == "fix-everything") return is_installable(row);
  // Going by these flags alone, a required package that is not installed is taken here only if it
  // is also marked as needing an update.
  if (kind == "update-required") return row.package.required && row.needs_update;
  if (kind == "missing-required") return row.package.required && !row.is_installed;
  // An unknown kind selects no row, so a misspelt one installs nothing.
  return false;
}

}  // namespace qm::install
