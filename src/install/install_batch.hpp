#pragma once
// Install batches: status rows installed one after another, the outcome summarised in one
// message, and the row selection of the bulk install kinds.
#include "json/record.hpp"
#include "model/operation_result.hpp"
#include "model/package_status.hpp"
#include "wow_path/game_folder.hpp"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace qm::install {

struct InstallBatchResult {
  std::vector<OperationResult> successes;
  std::vector<OperationResult> failures;
  std::vector<OperationResult> skipped;
  std::string message;

  friend bool operator==(const InstallBatchResult&, const InstallBatchResult&) = default;
};

inline constexpr std::string_view kSelectRetailFolderText = "Select a valid WoW _retail_ folder before installing.";

// The three lists unchanged, with the message: "Install finished: {} installed, {} failed, {}
// skipped." and then, for each non-empty list, its heading and one "- {message}" line per entry.
InstallBatchResult summarize_install_results(std::vector<OperationResult> successes,
                                             std::vector<OperationResult> failures,
                                             std::vector<OperationResult> skipped);

// A batch whose only entry is one failure, or one skipped note.
InstallBatchResult one_failure_batch(std::string message);
InstallBatchResult one_skip_batch(std::string message);

// Installs the rows in order into the game folder; rows that cannot be installed are skipped with
// "{name} skipped: {details}". One failure never stops the batch. Without a folder, or with one
// that is not a retail folder, the one failure is kSelectRetailFolderText.
InstallBatchResult install_selected_packages(const std::vector<PackageStatus>& rows,
                                             const std::optional<wow_path::GameFolder>& game_folder,
                                             const std::filesystem::path& resource_dir);

// Whether a bulk install of `kind` ("fix-everything", "update-required", "missing-required",
// compared exactly) takes the row. `excluded_ids` holds lower-cased ids (`lowercase_id_set`).
bool matches_install_kind(const PackageStatus& row, std::string_view kind, const std::set<std::string>& excluded_ids);

}  // namespace qm::install

template <>
struct qm::json::Layout<qm::install::InstallBatchResult> {
  using Batch = qm::install::InstallBatchResult;
  static constexpr std::string_view name = "InstallBatchResult";
  static constexpr auto fields = std::tuple{
      json::field("successes", &Batch::successes),
      json::field("failures", &Batch::failures),
      json::field("skipped", &Batch::skipped),
      json::field("message", &Batch::message),
  };
};
