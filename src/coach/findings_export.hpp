#pragma once
// Saves the coach findings the page holds to the file the user chose: JSON for programs when
// the name ends in ".json" (any letter case), Markdown for people otherwise.
#include "base/maybe_failure.hpp"
#include "coach/coach_finding.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::coach {

inline constexpr std::string_view kNoFindingsToExport = "There are no Marshal 14 findings to export.";

// The findings in the order given; the error text when nothing was written.
MaybeFailure coach_export_findings(const std::filesystem::path& path, std::string_view guild_slug,
                                   const std::vector<CoachFinding>& findings);

}  // namespace qm::coach
