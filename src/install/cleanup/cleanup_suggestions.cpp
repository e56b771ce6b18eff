/*
 * Compares the server's retired items with what is installed and builds a suggestion for each one
 * still present. A scan first gathers the kept fingerprints and an index of installed add-ons into
 * one context, which the later steps only read. Each item is then checked against the kept state,
 * looked for on disk if it is an asset or in the add-on index otherwise, and described in text.
 */
#include "install/cleanup/cleanup_suggestions.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/files/lexical_path.hpp"
#include "common/files/path_helpers.hpp"
#include "common/sha256_text.hpp"
#include "common/text/text.hpp"
#include "install/cleanup/cleanup_state.hpp"
#include "install/cleanup/install_target_paths.hpp"
#include "json/codec.hpp"

#include <algorithm>
#include <system_error>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// What a search found, as text for the user. Removal stays allowed unless an asset target rules it
// out.
struct Detection {
  std::vector<std::string> detected;
  bool can_remove = true;
};

// With the game folder "/games/wow", "/games/wow/Fonts/a.ttf" is shown as "Fonts/a.ttf"; a path
// outside it is shown in full.
std::string shown_path(const fs::path& path, const fs::path& retail_folder) {
  if (lies_within_lexically(path, retail_folder))
    return with_forward_slashes(
        path_text(normalize_path_lexically(path).lexically_relative(normalize_path_lexically(retail_folder))));
  return with_forward_slashes(path_text(path));
}

Detection detect_asset(const RetiredItem& item, const fs::path& retail_folder) {
  Detection found;
  for (const InstallTarget& target : item.install_targets) {
    const CandidatePaths candidates = install_target_paths(target, retail_folder, item.id);
    // One target that is imprecise or yields no paths bars removal of the whole item, even when
    // its other targets are exact.
    if (!candidates.precise || candidates.paths.empty()) found.can_remove = false;
    for (const fs::path& candidate : candidates.paths) {
      // The candidate's letter case may differ from that on disk, so the existing spelling is
      // looked up first and is also the one shown.
      const fs::path on_disk = resolve_ignoring_case(candidate);
      std::error_code error;
      // A link is counted by its own presence, so one with a missing target is still detected.
      if (fs::exists(fs::symlink_status(on_disk, error))) found.detected.push_back(shown_path(on_disk, retail_folder));
    }
  }
  return found;
}

// The folder names the item's "addon" targets give (the whole path when no folder is named),
// else the item's id; sorted, each once.
std::vector<std::string> retired_addon_names(const RetiredItem& item) {
  std::vector<std::string> names;
  bool has_addon_target = false;
  for (const InstallTarget& target : item.install_targets) {
    if (!equals_ignoring_ascii_case(target.type, "addon")) continue;
    has_addon_target = true;
    if (target.addon_folder && !is_blank(*target.addon_folder)) {
      names.emplace_back(trim(*target.addon_folder));
    } else if (!is_blank(target.path)) {
      names.emplace_back(trim(target.path));
    } else {
      names.emplace_back(trim(item.id));
    }
  }
  // Targets of other types do not count here: an item with none of type "addon" is looked up by
  // its id.
  if (!has_addon_target) names.push_back(item.id);
  std::sort(names.begin(), names.end());
  // Only equal neighbours are dropped, so the sort has to come first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

Detection detect_addon(const RetiredItem& item, const CleanupContext& context) {
  Detection found;
  for (const std::string& name : retired_addon_names(item)) {
    // The index keys are lower-cased by the same function in scan_cleanup_suggestions; changing
    // one side alone would make lookups miss.
    const auto installed = context.installed_by_folder.find(unicode_lower(name));
    if (installed == context.installed_by_folder.end()) continue;
    found.detected.push_back(name + " installed (" + installed->second.version.value_or("unknown") + ")");
  }
  return found;
}

}  // namespace

// The digest covers the encoded text, so changing how a RetiredItem is encoded also stops stored
// fingerprints from matching, even if the data is the same.
std::string retired_item_fingerprint(const RetiredItem& item) { return sha256_hex(json::encode(item)); }

std::string cleanup_suggestion_details(const RetiredItem& item, const std::vector<std::string>& detected) {
  std::vector<std::string> parts;
  if (!detected.empty()) parts.push_back("Detected " + join(detected, ", ") + ".");
  parts.emplace_back("No longer required by the current toolkit.");
  if (item.reason && !is_blank(*item.reason)) parts.emplace_back(trim(*item.reason));
  if (item.replacement_id && !is_blank(*item.replacement_id))
    parts.push_back("Replacement: " + *item.replacement_id + ".");
  return join(parts, " ");
}

std::optional<CleanupSuggestion> build_cleanup_suggestions(const RetiredItem& item, const CleanupContext& context) {
  std::string fingerprint = retired_item_fingerprint(item);
  const auto kept = context.kept.find(cleanup_item_key(item.kind, item.id));
  // A kept item whose fingerprint differs falls through and is searched for again.
  if (kept != context.kept.end() && kept->second == fingerprint) return std::nullopt;

  Detection found;
  const std::string kind = normalize_cleanup_kind(item.kind);
  // WeakAuras and configs reach the in-game add-on through the generated packages file instead.
  if (kind == "weakaura" || kind == "config") return std::nullopt;
  if (kind == "asset") {
    // Asset paths are resolved against the game folder, so without one there is nothing to search.
    if (!context.retail_folder) return std::nullopt;
    found = detect_asset(item, *context.retail_folder);
  } else {
    found = detect_addon(item, context);
  }
  if (found.detected.empty()) return std::nullopt;
  return CleanupSuggestion{item, std::move(fingerprint), true, found.can_remove,
                           cleanup_suggestion_details(item, found.detected)};
}

std::vector<CleanupSuggestion> collect_cleanup_suggestions(const std::vector<RetiredItem>& items,
                                                           const CleanupContext& context) {
  std::vector<CleanupSuggestion> suggestions;
  for (const RetiredItem& item : items)
    if (auto suggestion = build_cleanup_suggestions(item, context)) suggestions.push_back(std::move(*suggestion));
  return suggestions;
}

std::vector<CleanupSuggestion> scan_cleanup_suggestions(const std::vector<RetiredItem>& items,
                                                        const std::vector<AddonTocInfo>& installed,
                                                        const std::optional<fs::path>& retail_folder) {
  CleanupContext context{load_cleanup_state().kept, {}, retail_folder};
  // If two folder names differ only by case, the later add-on replaces the earlier one in the
  // index.
  for (const auto& addon : installed)
    context.installed_by_folder.insert_or_assign(unicode_lower(addon.folderName), addon);
  return collect_cleanup_suggestions(items, context);
}

}  // namespace qm::install
