#pragma once
// Where a package's files go in the game folder (also the targets of a retired item).
#include "json/record.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm {

struct InstallTarget {
  // "addon" (a folder under Interface/AddOns), "icons" (Interface/ICONS) or a plain folder.
  std::string type = "addon";
  std::string path;
  std::optional<std::string> addon_folder;
  std::optional<std::string> include_pattern;
  std::vector<std::string> expected_files;
  // The archive holds several add-on folders side by side.
  bool multi_folder = false;

  friend bool operator==(const InstallTarget&, const InstallTarget&) = default;
};

template <>
struct json::Layout<InstallTarget> {
  static constexpr std::string_view name = "InstallTarget";
  static constexpr auto fields = std::tuple{
      json::field("type", &InstallTarget::type),
      json::field("path", &InstallTarget::path),
      json::field("addonFolder", &InstallTarget::addon_folder, json::omit_absent),
      json::field("includePattern", &InstallTarget::include_pattern, json::omit_absent),
      json::field("expectedFiles", &InstallTarget::expected_files),
      json::field("multiFolder", &InstallTarget::multi_folder, json::only_true),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<InstallTarget>;

}  // namespace qm
