/*
 * Each record comes with a json::Layout specialization that ties its JSON keys to its members. The
 * specializations sit beside the records so that a file registering a command with one of these
 * types also sees its layout.
 */
#pragma once
// The argument records that commands of several areas share.
#include "json/record.hpp"
#include "model/manifest_document.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace qm {

struct RetailPathArgs {
  std::string retail_path;
};

// Here a missing path is valid and stays nullopt; RetailPathArgs is for commands that cannot run
// without one.
struct OptionalRetailPathArgs {
  std::optional<std::string> retail_path;
};

struct ManifestArgs {
  ManifestDocument manifest;
};

template <>
struct json::Layout<RetailPathArgs> {
  static constexpr std::string_view name = "RetailPathArgs";
  static constexpr auto fields = std::tuple{json::field("retailPath", &RetailPathArgs::retail_path)};
};

template <>
struct json::Layout<OptionalRetailPathArgs> {
  static constexpr std::string_view name = "OptionalRetailPathArgs";
  static constexpr auto fields = std::tuple{json::field("retailPath", &OptionalRetailPathArgs::retail_path)};
};

template <>
struct json::Layout<ManifestArgs> {
  static constexpr std::string_view name = "ManifestArgs";
  static constexpr auto fields = std::tuple{json::field("manifest", &ManifestArgs::manifest)};
};

}  // namespace qm
