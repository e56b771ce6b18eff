#pragma once
// Which retired items of the server data are still in the game folder, offered to the user for
// keeping or removal on every scan.
#include "model/addon_toc_info.hpp"
#include "model/cleanup_suggestion.hpp"
#include "model/retired_item.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qm::install {

// The SHA-256 (64 lower-case hexadecimal digits) of the item's compact JSON form: any change the
// server makes to the item gives a new one, which brings a kept item back.
std::string retired_item_fingerprint(const RetiredItem& item);

struct CleanupContext {
  // Item key to the fingerprint it was kept with.
  std::map<std::string, std::string> kept;
  // The installed add-ons by folder name, lower-cased (full Unicode).
  std::map<std::string, AddonTocInfo> installed_by_folder;
  std::optional<std::filesystem::path> retail_folder;
};

// "Detected {}." (when something was), "No longer required by the current toolkit.", the
// reason, "Replacement: {}.", joined by spaces.
std::string cleanup_suggestion_details(const RetiredItem& item, const std::vector<std::string>& detected);

// The suggestion for one item, or nothing: a kept item with an unchanged fingerprint, a
// WeakAura or config item, an item found nowhere.
std::optional<CleanupSuggestion> build_cleanup_suggestions(const RetiredItem& item, const CleanupContext& context);

// `build_cleanup_suggestions` of each item; items that yield none are skipped.
std::vector<CleanupSuggestion> collect_cleanup_suggestions(const std::vector<RetiredItem>& items,
                                                           const CleanupContext& context);

// The scan's suggestions: the kept state read afresh, the add-ons indexed, one suggestion at
// most per item, in the items' order.
std::vector<CleanupSuggestion> scan_cleanup_suggestions(const std::vector<RetiredItem>& items,
                                                        const std::vector<AddonTocInfo>& installed,
                                                        const std::optional<std::filesystem::path>& retail_folder);

}  // namespace qm::install
