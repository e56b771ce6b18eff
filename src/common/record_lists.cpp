/*
 * Filters packages and presets by the viewer's tier and maps install targets to folder names. Both
 * tier functions share one template, so the rule cannot differ between them. The input lists are
 * left untouched and the results are new vectors.
 */
#include "common/record_lists.hpp"

#include "common/text/text.hpp"
#include "model/auth_viewer.hpp"

namespace qm {
namespace {

// Works for any record with a `tier` member that `viewer_tier_at_least` accepts.
template <class Record>
std::vector<Record> reached_by_tier(const std::vector<Record>& records, std::string_view viewer_tier) {
  std::vector<Record> kept;
  for (const auto& record : records)
    if (viewer_tier_at_least(viewer_tier, record.tier)) kept.push_back(record);
  return kept;
}

}  // namespace

std::vector<ManagedPackage> packages_for_viewer_tier(const std::vector<ManagedPackage>& packages,
                                                     std::string_view viewer_tier) {
  return reached_by_tier(packages, viewer_tier);
}

std::vector<PresetDefinition> presets_for_viewer_tier(const std::vector<PresetDefinition>& presets,
                                                      std::string_view viewer_tier) {
  return reached_by_tier(presets, viewer_tier);
}

std::vector<std::string> install_target_folder_names(const std::vector<InstallTarget>& targets) {
  std::vector<std::string> names;
  for (const auto& target : targets) {
    const std::string& name = target.addon_folder ? *target.addon_folder : target.path;
    // Blankness is tested after the choice between the two fields, so a blank `addon_folder` never
    // falls back to `path`.
    if (!is_blank(name)) names.push_back(name);
  }
  return names;
}

}  // namespace qm
