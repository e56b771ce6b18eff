#pragma once
// One pinned direct download of a package.
#include "json/record.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace qm {

struct PackageDownload {
  // "officialUrl" (any ASCII case) is the only mode acted on.
  std::string mode = "officialUrl";
  std::string url;
  // Blank: the name is taken from the address.
  std::string file_name;
  std::string sha256;
  std::optional<std::int64_t> size_bytes;
  bool is_zip = false;
  std::string resolved_at;

  friend bool operator==(const PackageDownload&, const PackageDownload&) = default;
};

template <>
struct json::Layout<PackageDownload> {
  static constexpr std::string_view name = "PackageDownload";
  static constexpr auto fields = std::tuple{
      json::field("mode", &PackageDownload::mode),
      json::field("url", &PackageDownload::url),
      json::field("fileName", &PackageDownload::file_name),
      json::field("sha256", &PackageDownload::sha256),
      json::field("sizeBytes", &PackageDownload::size_bytes),
      json::field("isZip", &PackageDownload::is_zip),
      json::field("resolvedAt", &PackageDownload::resolved_at),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<PackageDownload>;

}  // namespace qm
