#pragma once
// The one description of a package that the catalogue, the toolkit, the status rows and the
// installer share. Reading judges nothing: validation reports odd values later. Its compact form
// is part of the toolkit signature, so it is written exactly as declared here.
#include "json/record.hpp"
#include "model/install_target.hpp"
#include "model/package_download.hpp"
#include "model/package_source.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm {

// Where a package's description came from. It is no part of any document, so nothing read from
// the server or an address can claim to come from the user's own file.
enum class PackageOrigin {
  outside,
  // A manifest the user loaded from a file: only its packages may name local files as payloads.
  local_manifest_file,
};

struct ManagedPackage {
  std::string id;
  std::string name;
  std::string kind = "addon";
  PackageSource source;
  std::string version;
  std::optional<std::int32_t> required_interface;
  std::optional<std::string> sha256;
  bool required = false;
  std::vector<std::string> dependencies;
  std::vector<InstallTarget> install_targets;
  std::optional<PackageDownload> download;
  // The lowest viewer tier that receives the package; empty or unknown counts as "pug".
  std::string tier;
  std::optional<std::string> notes;
  // Set only by the loader of a manifest file; never read or written with the record.
  PackageOrigin origin = PackageOrigin::outside;

  friend bool operator==(const ManagedPackage&, const ManagedPackage&) = default;
};

// Kind "addon", the default source, everything else empty: the package read from `{}`.
inline ManagedPackage default_managed_package() { return {}; }

template <>
struct json::Layout<ManagedPackage> {
  static constexpr std::string_view name = "ManagedPackage";
  static constexpr auto fields = std::tuple{
      json::field("id", &ManagedPackage::id),
      json::field("name", &ManagedPackage::name),
      json::field("kind", &ManagedPackage::kind),
      json::field("source", &ManagedPackage::source),
      json::field("version", &ManagedPackage::version),
      json::field("requiredInterface", &ManagedPackage::required_interface, json::omit_absent),
      json::field("sha256", &ManagedPackage::sha256, json::omit_absent),
      json::field("required", &ManagedPackage::required),
      json::field("dependencies", &ManagedPackage::dependencies),
      json::field("installTargets", &ManagedPackage::install_targets),
      json::field("download", &ManagedPackage::download, json::omit_absent),
      json::field("tier", &ManagedPackage::tier, json::omit_empty),
      json::field("notes", &ManagedPackage::notes, json::omit_absent),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<ManagedPackage>;

}  // namespace qm
